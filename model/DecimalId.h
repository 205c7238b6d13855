// SPDX-License-Identifier: Apache-2.0
#pragma once
// Ids and numbers written as decimal text, as they come in paths, headers and some bodies.

#include <cstdint>
#include <optional>
#include <string_view>

// A 64-bit signed integer written as decimal digits with an optional leading "-", and nothing
// else: no sign "+", no spaces, no other characters, nothing out of range.
std::optional<std::int64_t> parseDecimalId(std::string_view text);
