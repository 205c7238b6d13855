// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the backend counts of a centre's fees: one month's summary, and the months each client
// owes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <simdjson.h>

#include "model/JsonKeys.h"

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

// One owed month of a debt: {"mes": m, "anio": y}.
std::optional<OwedMonth> readOwedMonth(simdjson::ondemand::value value);

// The backend writes these three and the application reads them; every key in every form.
struct MoneyForms {
    enum : jsonkeys::Forms { answer = 1 };
};

template <class R = MonthSummary>
struct MonthSummaryKeys : MoneyForms {
    static constexpr auto table =
        jsonkeys::table(jsonkeys::key("pagados", &R::pagados, answer),
                        jsonkeys::key("importePagado", &R::importePagado, answer),
                        jsonkeys::key("pendientes", &R::pendientes, answer),
                        jsonkeys::key("importePendiente", &R::importePendiente, answer));
};

template <class R = OwedMonth>
struct OwedMonthKeys : MoneyForms {
    static constexpr auto table = jsonkeys::table(jsonkeys::key("mes", &R::mes, answer),
                                                  jsonkeys::key("anio", &R::anio, answer));
};

template <class R = ClientDebt>
struct ClientDebtKeys : MoneyForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key("idAbonado", &R::idAbonado, answer),
        jsonkeys::key<jsonkeys::ListOf<OwedMonthKeys, readOwedMonth>>("meses", &R::meses, answer));
};
