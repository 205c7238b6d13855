// SPDX-License-Identifier: Apache-2.0
#include "model/Receipt.h"

#include <utility>

#include "model/JsonKeys.h"

Receipt::Receipt(std::int64_t idAbonado, double importe, std::string periodicidad)
    : idAbonado(idAbonado), importe(importe), periodicidad(std::move(periodicidad)) {}

std::string Receipt::jsonRepresentation() const {
    return jsonkeys::write<ReceiptKeys<>::table, ReceiptForms::body>(*this);
}

std::optional<ReceiptRef> readReceipt(simdjson::ondemand::value value) {
    // The zeros and the empty period are placeholders: the answer form selects only "importe" and
    // "periodicidad", so idAbonado is still 0 on return.
    auto receipt = std::make_shared<Receipt>(0, 0.0, "");
    // On failure the half-filled record goes with its only pointer.
    if (!jsonkeys::read<ReceiptKeys<>::table, ReceiptForms::answer>(value, *receipt))
        return std::nullopt;
    return receipt;
}
