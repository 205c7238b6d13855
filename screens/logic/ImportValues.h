// SPDX-License-Identifier: Apache-2.0
#pragma once
// The dates and amounts of a spreadsheet's cells in the form an import row carries them.

#include <optional>
#include <string>
#include <string_view>

// A date as "1983-06-13", from "13/06/1983", "3/6/1983" (day, month, four-digit year) or
// "1983-06-13"; none when the text has another form or names no day of the calendar
// ("31/02/2020").
std::optional<std::string> importDate(std::string_view text);

// An amount in euros as decimal text with a point, no grouping, no zeros that say nothing and
// at most two decimals ("45", "45.5", "1045.05"), from "45,50", "45.5", "1.045,50", "1,045.50",
// "1.045" (a point before three digits groups thousands, as Spain writes them) or any of these
// with a euro sign before or after; none for anything else, a sign or a third decimal included.
std::optional<std::string> importAmount(std::string_view text);
