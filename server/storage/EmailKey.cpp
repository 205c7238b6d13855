// SPDX-License-Identifier: Apache-2.0
#include "server/storage/EmailKey.h"

#include <unicode/unistr.h>

// Folds through ICU's UTF-16 form and back to UTF-8: "STRASSE" and "straße" both become "strasse",
// so the key's length can differ.
std::string emailKey(std::string_view email) {
    icu::UnicodeString folded = icu::UnicodeString::fromUTF8(
        icu::StringPiece(email.data(), static_cast<std::int32_t>(email.size())));
    folded.foldCase();
    std::string key;
    folded.toUTF8String(key);
    return key;
}
