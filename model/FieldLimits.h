// SPDX-License-Identifier: Apache-2.0
#pragma once
// The longest text each member may hold, the same for the application's forms and for the
// backend, counted in Unicode code points (codePointCount). The backend refuses a longer text
// with 400 naming the member; a form's field takes no more.

#include <cstddef>
#include <string_view>

#include "model/PasswordRule.h"

namespace fieldlimits {

inline constexpr std::size_t name = 100;             // nombre of a user or a client
inline constexpr std::size_t surnames = 150;         // apellidos
inline constexpr std::size_t email = 254;            // email
inline constexpr std::size_t phone = 30;             // numeroTelefono
inline constexpr std::size_t address = 200;          // direccion
inline constexpr std::size_t place = 100;            // ciudad, provincia, pais
inline constexpr std::size_t postalCode = 10;        // codigoPostal
inline constexpr std::size_t itemName = 100;         // nombreEquipamiento
inline constexpr std::size_t itemText = 2000;        // descripcionEquipamiento
inline constexpr std::size_t centerText = 200;       // every text of a centre
inline constexpr std::size_t longestPassword = 256;  // and at least minimumPasswordLength

// True when the text has at most `limit` code points.
inline bool fits(std::string_view utf8, std::size_t limit) { return codePointCount(utf8) <= limit; }

// True when the text holds nothing but spaces, tabs and line breaks: a required text that is
// blank after trimming.
inline bool isBlank(std::string_view utf8) {
    return utf8.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

}  // namespace fieldlimits
