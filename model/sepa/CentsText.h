// SPDX-License-Identifier: Apache-2.0
#pragma once
// Amounts of the SEPA files: whole cents written as euros with two decimals and a point.

#include <cstdint>
#include <string>

namespace sepa {

// 103500 -> "1035.00", 5 -> "0.05", -150 -> "-1.50".
std::string centsText(std::int64_t cents);

}  // namespace sepa
