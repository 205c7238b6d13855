// SPDX-License-Identifier: Apache-2.0
#include "model/MonthMoney.h"

#include "model/JsonKeys.h"

namespace {

using namespace jsonkeys;

enum : Forms { answer = 1 };

constexpr auto summaryKeys =
    table(key("pagados", &MonthSummary::pagados, answer),
          key("importePagado", &MonthSummary::importePagado, answer),
          key("pendientes", &MonthSummary::pendientes, answer),
          key("importePendiente", &MonthSummary::importePendiente, answer));

constexpr auto monthKeys =
    table(key("mes", &OwedMonth::mes, answer), key("anio", &OwedMonth::anio, answer));

std::optional<OwedMonth> readOwedMonth(jsonread::Value& value) {
    OwedMonth month;
    if (!read<monthKeys, answer>(value, month)) return std::nullopt;
    return month;
}

constexpr auto debtKeys = table(key("idAbonado", &ClientDebt::idAbonado, answer),
                                key<ListOf<readOwedMonth>>("meses", &ClientDebt::meses, answer));

std::optional<ClientDebt> readDebt(jsonread::Value& value) {
    ClientDebt debt;
    if (!read<debtKeys, answer>(value, debt)) return std::nullopt;
    return debt;
}

}  // namespace

std::optional<MonthSummary> readMonthSummary(simdjson::ondemand::value value) {
    MonthSummary summary;
    if (!read<summaryKeys, answer>(value, summary)) return std::nullopt;
    return summary;
}

std::optional<std::vector<ClientDebt>> readClientDebts(simdjson::ondemand::value value) {
    return jsonread::readList<ClientDebt>(value, readDebt);
}
