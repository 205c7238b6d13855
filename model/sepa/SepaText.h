// SPDX-License-Identifier: Apache-2.0
#pragma once
// Texts and identifiers as the SEPA files take them: the basic Latin set only
// (a-z A-Z 0-9 / - ? : ( ) . , ' + and space).

#include <cstddef>
#include <string>
#include <string_view>

namespace sepa {

// The longest identifier (MsgId, PmtInfId, EndToEndId, MndtId).
constexpr std::size_t kIdentifierMaxLength = 35;

// UTF-8 text written in the basic Latin set: letters lose their accents (á -> a, ñ -> n,
// ü -> u, ç -> c, Ñ -> N, and likewise any letter whose compatibility decomposition starts with
// one of the set), any other character is dropped, runs of white space become one space and the
// ends are trimmed; then it is cut to at most maxLength characters (and trimmed again). Invalid
// UTF-8 counts as characters to drop. "Ñúñez Çelik Müller & Hijos" -> "Nunez Celik Muller Hijos".
std::string sepaText(std::string_view utf8, std::size_t maxLength);

// Whether the text may be an identifier: 1 to 35 characters of the set without the space,
// neither starting nor ending with '/' and without "//".
bool isSepaIdentifier(std::string_view text);

}  // namespace sepa
