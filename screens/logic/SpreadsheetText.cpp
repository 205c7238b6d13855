// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/SpreadsheetText.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace {

// Turns the raw bytes of a file into UTF-8 text, or none when they are not text or cannot be
// converted. spreadsheetText drops a leading byte order mark, then asks isText, then isUtf8, and
// leaves what fails the latter to fromWindows1252. The control characters are checked first
// because a NUL is valid UTF-8 and would otherwise pass.
bool isText(std::string_view bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' &&
               byte != '\v';
    });
}

bool isUtf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto size = static_cast<std::int64_t>(bytes.size());
    for (std::int64_t at = 0; at < size;) {
        // U8_NEXT counts in int32_t: the text is walked in pieces that fit.
        const auto piece = static_cast<std::int32_t>(std::min<std::int64_t>(size - at, 1 << 30));
        // The piece is measured afresh from each character, so its far end never cuts the one
        // being read.
        std::int32_t next = 0;
        UChar32 c = 0;
        U8_NEXT(data + at, next, piece, c);
        if (c < 0) return false;
        at += next;
    }
    return true;
}

// Windows-1252 has one byte per character, so the text converts in pieces cut anywhere.
std::optional<std::string> fromWindows1252(std::string_view bytes) {
    // Small enough that three bytes for each one read, 3,145,729 with the extra one, still fit the
    // int32_t sizes of ucnv_convert.
    constexpr std::size_t piece = 1 << 20;
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::string_view part = bytes.substr(at, piece);
        const std::size_t start = text.size();
        // No character of Windows-1252 takes more than three bytes in UTF-8.
        const std::size_t room = part.size() * 3 + 1;
        text.resize(start + room);
        UErrorCode status = U_ZERO_ERROR;
        const std::int32_t written = ucnv_convert("UTF-8", "windows-1252", text.data() + start,
                                                  static_cast<std::int32_t>(room), part.data(),
                                                  static_cast<std::int32_t>(part.size()), &status);
        if (U_FAILURE(status)) return std::nullopt;
        // Cuts the worst-case room back to what was written; the count leaves out the closing NUL.
        text.resize(start + static_cast<std::size_t>(written));
    }
    return text;
}

}  // namespace

std::optional<std::string> spreadsheetText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (!isText(bytes)) return std::nullopt;
    // UTF-8 is tried first because its bytes would also convert as Windows-1252, but wrongly: "é",
    // C3 A9, would come out as "Ã©".
    if (isUtf8(bytes)) return std::string(bytes);
    return fromWindows1252(bytes);
}
