// SPDX-License-Identifier: Apache-2.0
#include "server/PersonKey.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

// Builds comparison keys for people from UTF-8 text with ICU. Names are decomposed so that accents
// become separate marks, case-folded, then walked by code point to drop the marks and join white
// space; the person's key puts two such names and the date of birth on lines of their own.
std::string foldedName(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decompose = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
    if (U_SUCCESS(status)) text = decompose->normalize(text, status);
    text.foldCase();
    icu::UnicodeString folded;
    bool blank = false;
    for (std::int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        if (u_charType(c) == U_NON_SPACING_MARK) continue;
        if (u_isUWhiteSpace(c)) {
            blank = true;
            continue;
        }
        // Written only once another character follows, which trims both ends: "  Ana  María "
        // gives "ana maria".
        if (blank && !folded.isEmpty()) folded.append(UChar(u' '));
        blank = false;
        folded.append(c);
    }
    std::string key;
    folded.toUTF8String(key);
    return key;
}

std::string personKey(std::string_view apellidos, std::string_view nombre,
                      std::string_view fechaNacimiento) {
    std::string key = foldedName(apellidos);
    // A folded name holds no line break, so the fields cannot run into each other.
    key += '\n';
    key += foldedName(nombre);
    key += '\n';
    key += fechaNacimiento;
    return key;
}
