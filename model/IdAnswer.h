// SPDX-License-Identifier: Apache-2.0
#pragma once
// Readers of the backend's id answers, such as {"idUsuario": 42}: a JSON object whose named member
// is an integral number. Other members are ignored; the last of repeated members counts.

#include <simdjson.h>

#include <cstdint>
#include <optional>
#include <string_view>

// Reads the value of a member named as an id: false when it is not JSON at all. `id` gets the
// value when it is an integral number within 64-bit signed range (an integer, or a number such
// as 42.0 whose value is one), and nothing otherwise.
bool readIdValue(simdjson::ondemand::value value, std::optional<std::int64_t>& id);

// The integral value of `member` in the object `value`; nothing when `value` is not an object,
// the member is missing, or it is not an integral number within 64-bit signed range.
std::optional<std::int64_t> readIdAnswer(simdjson::ondemand::value value, std::string_view member);

std::optional<std::int64_t> readIdUsuarioAnswer(simdjson::ondemand::value value);
std::optional<std::int64_t> readIdCentroAnswer(simdjson::ondemand::value value);
std::optional<std::int64_t> readIdAbonadoAnswer(simdjson::ondemand::value value);
