// SPDX-License-Identifier: Apache-2.0
#pragma once
// One client's fee paid for one month of one year.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <simdjson.h>

#include "model/Client.h"

class Payment;
using PaymentRef = std::shared_ptr<Payment>;

class Payment {
public:
    std::int64_t idPagoAbonado = 0;  // 0 while being registered and in the pending list
    ClientRef idAbonado;             // the whole client, shared; never empty
    std::int64_t mes = 0;            // 1 to 12
    std::int64_t anio = 0;

    // idAbonado must hold a client; make() checks it.
    Payment(std::int64_t idPagoAbonado, ClientRef idAbonado, std::int64_t mes, std::int64_t anio);

    // Empty pointer when no client is given.
    static PaymentRef make(std::int64_t idPagoAbonado, ClientRef idAbonado, std::int64_t mes,
                           std::int64_t anio);

    // Registration body: {"idAbonado": {"idAbonado": <number>}, "mes": "<digits>",
    // "anio": "<digits>"}; "idPagoAbonado" left out.
    std::string jsonRepresentation() const;
};

// The paid list: an array of payment objects with "idAbonado" (embedded client),
// "idPagoAbonado", "mes" and "anio". One bad element gives no list at all.
std::optional<std::vector<PaymentRef>> readPaidPayments(simdjson::ondemand::value value);

// The pending list: as the paid list, but "idPagoAbonado" is not read and every payment has 0.
std::optional<std::vector<PaymentRef>> readPendingPayments(simdjson::ondemand::value value);
