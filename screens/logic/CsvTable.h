// SPDX-License-Identifier: Apache-2.0
#pragma once
// Tables written for a Spanish spreadsheet to open as they are: UTF-8 with a byte order mark,
// fields separated by semicolons, lines ended by CR LF, a field quoted (its quotes doubled) when
// it holds a semicolon, a quote or a line break, as RFC 4180 has it with ';' for ','.

#include <span>
#include <string>
#include <vector>

using CsvRow = std::vector<std::string>;

std::string csvText(std::span<const CsvRow> rows);

// An amount with two decimals after a comma and no grouping: "1035,50", "-0,25".
std::string csvDecimal(double amount);
