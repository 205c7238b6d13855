// SPDX-License-Identifier: Apache-2.0
#pragma once
// E-mail addresses are unique and looked up regardless of letter case: each is kept beside its
// Unicode case folding, which is what comparisons use.

#include <cstddef>
#include <string>
#include <string_view>

// The longest address taken, in bytes, as mail itself allows. Its key then always fits in the
// engines' unique indexes, which PostgreSQL limits to a few kilobytes per entry.
inline constexpr std::size_t longestEmailBytes = 254;

std::string emailKey(std::string_view email);
