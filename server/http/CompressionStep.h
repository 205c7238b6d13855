// SPDX-License-Identifier: Apache-2.0
#pragma once
// Answers over 1 KiB go gzip-compressed to the requests whose Accept-Encoding takes gzip, with
// Content-Encoding: gzip and their ETag made weak (the same data, other bytes); never to the
// others. Every answer over 1 KiB says Vary: Accept-Encoding. An answer that says already what
// it varies by was encoded for its request before (a kept one) and goes as it is.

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

// Whether a body of this size goes compressed to the request.
bool goesCompressed(const ServerRequest& request, std::size_t bodySize);

// Adds Vary: Accept-Encoding to an answer long enough to go compressed to some requests.
void varyByEncoding(ServerAnswer& answer);

// Says of an answer whose body is now compressed: Content-Encoding: gzip, and its ETag weak (the
// same data, other bytes).
void markCompressed(ServerAnswer& answer);
