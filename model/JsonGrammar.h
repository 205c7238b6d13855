// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether a text is one JSON value (RFC 8259) and nothing else, whatever its nesting depth and
// however long its numbers: what a parser that holds values has limits for (simdjson refuses
// integers beyond 64 bits and nesting deeper than 1024 levels), this only checks the grammar.

#include <string_view>

bool isJsonText(std::string_view text);
