// SPDX-License-Identifier: Apache-2.0
#include "model/sepa/SepaText.h"

#include <algorithm>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "model/sepa/SepaCharacters.h"

namespace sepa {
namespace {

// The compatibility decomposition (NFKD) of the text: base letters followed by their marks.
icu::UnicodeString decomposed(std::string_view utf8) {
    // Bytes that are not valid UTF-8 become U+FFFD here, which sepaText then drops like any other
    // character outside the set.
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
    // Without the normaliser the text goes on undecomposed, and a precomposed "ñ" would then be
    // dropped instead of becoming "n".
    if (U_FAILURE(status)) return text;
    icu::UnicodeString result = nfkd->normalize(text, status);
    return U_FAILURE(status) ? text : result;
}

}  // namespace

std::string sepaText(std::string_view utf8, std::size_t maxLength) {
    const icu::UnicodeString text = decomposed(utf8);
    std::string out;
    out.reserve(std::min<std::size_t>(utf8.size(), maxLength));
    // The limit counts characters kept, so dropped ones take no room. Going by UTF-16 units is
    // enough: both halves of a surrogate pair are above 0x7F and fall out below.
    for (int32_t i = 0; i < text.length() && out.size() < maxLength; ++i) {
        char16_t unit = text.charAt(i);
        if (u_isUWhiteSpace(unit)) unit = u' ';  // tabs and line breaks part words too
        // Accents end here: "ñ" arrives as "n" and U+0303, and just the "n" is kept. The range
        // test must precede the cast, which could turn a higher unit into an ASCII character.
        if (unit >= 0x80 || !isSepaCharacter(static_cast<char>(unit))) continue;
        const char c = static_cast<char>(unit);
        // Comparing with the output, not the input, also joins the spaces left on both sides of a
        // dropped "&".
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool isSepaIdentifier(std::string_view text) {
    return !text.empty() && text.size() <= kIdentifierMaxLength && text.front() != '/' &&
           text.back() != '/' && text.find("//") == std::string_view::npos &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return c != ' ' && isSepaCharacter(c); });
}

}  // namespace sepa
