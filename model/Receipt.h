// SPDX-License-Identifier: Apache-2.0
#pragma once
// A client's fee ("cuota"): an amount without currency and how often it is due.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <simdjson.h>

#include "model/JsonKeys.h"

class Receipt;
using ReceiptRef = std::shared_ptr<Receipt>;

class Receipt {
public:
    std::int64_t idAbonado = 0;
    double importe = 0;
    std::string periodicidad;

    Receipt(std::int64_t idAbonado, double importe, std::string periodicidad);

    // Creation body: three members, all JSON strings ("idAbonado" in decimal, "importe" as
    // amountText).
    std::string jsonRepresentation() const;
};

// Reads a fee object: "importe" a number (integral or fractional), "periodicidad" a string.
// The object's own "idAbonado" is not read: the fee comes back with idAbonado 0 and the caller
// keeps the client id it asked for.
std::optional<ReceiptRef> readReceipt(simdjson::ondemand::value value);

// The creation body writes all three as strings, and the server's answer carries the same
// three (the amount as a number). The fee object the application reads back: the amount and
// the period, not the "idAbonado", since the caller keeps the client id it asked for.
struct ReceiptForms {
    enum : jsonkeys::Forms { body = 1, answer = 2 };
};

template <class R = Receipt>
struct ReceiptKeys : ReceiptForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key<jsonkeys::DecimalText>("idAbonado", &R::idAbonado, body),
        jsonkeys::key<jsonkeys::AmountString>("importe", &R::importe, body | answer),
        jsonkeys::key("periodicidad", &R::periodicidad, body | answer));
};
