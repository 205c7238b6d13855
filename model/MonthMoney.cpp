// SPDX-License-Identifier: Apache-2.0
#include "model/MonthMoney.h"

namespace {

using namespace jsonkeys;

// Reads one element for readClientDebts below; the ListOf entry for meses in ClientDebtKeys hands
// each month of it to readOwedMonth.
std::optional<ClientDebt> readDebt(jsonread::Value& value) {
    ClientDebt debt;
    if (!read<ClientDebtKeys<>::table, MoneyForms::answer>(value, debt)) return std::nullopt;
    return debt;
}

}  // namespace

// Declared in the header, unlike readDebt, because ClientDebtKeys there names it as the reader of
// the elements of meses.
std::optional<OwedMonth> readOwedMonth(simdjson::ondemand::value value) {
    OwedMonth month;
    if (!read<OwedMonthKeys<>::table, MoneyForms::answer>(value, month)) return std::nullopt;
    return month;
}

std::optional<MonthSummary> readMonthSummary(simdjson::ondemand::value value) {
    MonthSummary summary;
    if (!read<MonthSummaryKeys<>::table, MoneyForms::answer>(value, summary)) return std::nullopt;
    return summary;
}

std::optional<std::vector<ClientDebt>> readClientDebts(simdjson::ondemand::value value) {
    return jsonread::readList<ClientDebt>(value, readDebt);
}
