// SPDX-License-Identifier: Apache-2.0
#include "model/Operations.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The next "/segment" of text from `from`, without its slash; nothing at the end or when the
// text does not go on with a slash.
std::optional<std::string_view> nextSegment(std::string_view text, std::size_t& from) {
    if (from >= text.size() || text[from] != '/') return std::nullopt;
    const std::size_t start = from + 1;
    // For the last segment find gives npos, which min turns into the text's length, so the next
    // call finds nothing.
    const std::size_t end = std::min(text.find('/', start), text.size());
    // Stops on the next slash, not past it, so a trailing slash counts as one more, empty segment:
    // "/a/" gives "a", then "".
    from = end;
    return text.substr(start, end - start);
}

bool isPiece(std::string_view segment) {
    return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

bool fitsPiece(std::string_view segment, Operation::Pieces pieces) {
    if (pieces == Operation::Pieces::anyText) return !segment.empty();
    // Only the shape is checked: "-5" fits, "-" is left empty and does not, and digits too many
    // for 64 bits still fit.
    if (segment.starts_with('-')) segment.remove_prefix(1);
    return !segment.empty() &&
           std::ranges::all_of(segment, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string_view methodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::get: return "GET";
        case HttpMethod::post: return "POST";
        case HttpMethod::put: return "PUT";
        case HttpMethod::del: return "DELETE";
    }
    return {};
}

std::string Operation::pathWith(std::span<const std::int64_t> pieces) const {
    // Checked before the loop, which advances through the pieces without looking for their end;
    // pieceCount() counts opening braces, so each one in a pattern must belong to a whole "{name}"
    // segment.
    if (pieces.size() != pieceCount()) {
        throw std::invalid_argument(std::string(name) + " takes " + std::to_string(pieceCount()) +
                                    " path pieces");
    }
    std::string filled;
    auto piece = pieces.begin();
    std::size_t at = 0;
    while (const std::optional<std::string_view> segment = nextSegment(path, at)) {
        filled += '/';
        filled += isPiece(*segment) ? std::to_string(*piece++) : std::string(*segment);
    }
    return filled;
}

std::optional<std::vector<std::string_view>> Operation::match(std::string_view requestPath,
                                                              Pieces kind) const {
    std::vector<std::string_view> pieces;
    std::size_t inPattern = 0;
    std::size_t inRequest = 0;
    while (const std::optional<std::string_view> expected = nextSegment(path, inPattern)) {
        const std::optional<std::string_view> segment = nextSegment(requestPath, inRequest);
        // The request has run out of segments before the pattern.
        if (!segment) return std::nullopt;
        if (isPiece(*expected)) {
            if (!fitsPiece(*segment, kind)) return std::nullopt;
            pieces.push_back(*segment);
        } else if (*segment != *expected) {
            return std::nullopt;
        }
    }
    // The pattern is used up but the request may go on: "/api/abonados/5/x" against
    // "/api/abonados/{idAbonado}" stops at 15 of 17 characters and does not match.
    if (inRequest != requestPath.size()) return std::nullopt;
    return pieces;
}
