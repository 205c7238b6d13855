// SPDX-License-Identifier: Apache-2.0
#include "model/Receipt.h"

#include <utility>

#include "model/JsonKeys.h"

Receipt::Receipt(std::int64_t idAbonado, double importe, std::string periodicidad)
    : idAbonado(idAbonado), importe(importe), periodicidad(std::move(periodicidad)) {}

namespace {

using namespace jsonkeys;

// The creation body writes all three as strings. The fee object read back carries the amount
// as a number and its "idAbonado" is not read: the caller keeps the client id it asked for.
enum : Forms { body = 1, answer = 2 };

constexpr auto receiptKeys = table(key<DecimalText>("idAbonado", &Receipt::idAbonado, body),
                                   key<AmountString>("importe", &Receipt::importe, body | answer),
                                   key("periodicidad", &Receipt::periodicidad, body | answer));

}  // namespace

std::string Receipt::jsonRepresentation() const { return write<receiptKeys, body>(*this); }

std::optional<ReceiptRef> readReceipt(simdjson::ondemand::value value) {
    auto receipt = std::make_shared<Receipt>(0, 0.0, "");
    if (!read<receiptKeys, answer>(value, *receipt)) return std::nullopt;
    return receipt;
}
