// SPDX-License-Identifier: Apache-2.0
#pragma once
// A client's date of birth as the client form and the import take it: unknown (an empty text),
// or a "yyyy-MM-dd" day of the calendar that is not after today.

#include <string>
#include <string_view>

enum class BirthDateFault { none, notADay, future };

// `today` is a "yyyy-MM-dd" text too (sepa::dayText).
BirthDateFault birthDateFault(std::string_view day, std::string_view today);

// Today on the server's clock, as birthDateFault takes it.
std::string birthDateToday();
