// SPDX-License-Identifier: Apache-2.0
#pragma once
// The SHA-256 of some bytes as 64 lower-case hexadecimal digits (libsodium's).

#include <string>
#include <string_view>

std::string sha256Hex(std::string_view bytes);
