// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading the fee amount typed on the client form.

#include <optional>
#include <string_view>

// The amount a text names in decimal form: an optional sign, digits with a point or a comma as
// decimal separator (30, 30.5, 39,90, .5, 30.), an optional exponent (3e1, 2.5E-1); or thousands
// grouped with points before a decimal comma, as Spain writes them (1.045,50, read as
// ImportValues.h reads amounts). The whole
// text must be that form: an empty text, white space, a second separator, any other or non-ASCII
// character, an amount too large or too small for a double, a negative one, one of more than two
// decimals (a fee is kept in whole cents), or one beyond what a fee may be
// (model/FeeAmountRule.h) gives nothing.
std::optional<double> readFeeAmount(std::string_view text);
