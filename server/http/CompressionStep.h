// SPDX-License-Identifier: Apache-2.0
#pragma once
// Answers over 1 KiB go gzip-compressed to the requests whose Accept-Encoding takes gzip, with
// Content-Encoding: gzip and their ETag made weak (the same data, other bytes); never to the
// others. Every answer over 1 KiB says Vary: Accept-Encoding.

#include <optional>
#include <string>
#include <string_view>

#include "server/http/Router.h"

inline constexpr std::size_t smallestCompressedAnswer = 1025;

Router::Step compressionStep();

// Whether an Accept-Encoding value takes gzip: named, or under "*", with a q above 0.
bool takesGzip(std::string_view acceptEncoding);

// The bytes in the gzip format; nothing when zlib fails.
std::optional<std::string> gzipped(std::string_view bytes);
