// SPDX-License-Identifier: Apache-2.0
#pragma once
// The path of a request target as the routes match it: the query left out, each %XX replaced by
// its byte (a % without two hex digits stays as it is).

#include <string>
#include <string_view>

std::string targetPath(std::string_view target);
