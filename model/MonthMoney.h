// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the backend counts of a centre's fees: one month's summary, and the months each client
// owes.

#include <cstdint>
#include <optional>
#include <vector>

#include <simdjson.h>

// The month's paid fees and those still pending, counted and added.
struct MonthSummary {
    std::int64_t pagados = 0;
    double importePagado = 0;
    std::int64_t pendientes = 0;
    double importePendiente = 0;
};

struct OwedMonth {
    std::int64_t mes = 0;
    std::int64_t anio = 0;
};

// A client's months without a payment, oldest first.
struct ClientDebt {
    std::int64_t idAbonado = 0;
    std::vector<OwedMonth> meses;
};

// {"pagados": n, "importePagado": x, "pendientes": m, "importePendiente": y}, all four required.
std::optional<MonthSummary> readMonthSummary(simdjson::ondemand::value value);

// [{"idAbonado": id, "meses": [{"mes": m, "anio": y}, …]}, …]; one bad element gives no list.
std::optional<std::vector<ClientDebt>> readClientDebts(simdjson::ondemand::value value);
