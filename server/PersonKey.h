// SPDX-License-Identifier: Apache-2.0
#pragma once
// How an import tells that a row is a client the centre already has: by the e-mail address,
// case-folded, or by surnames, name and date of birth, blind to accents, case and runs of white
// space ("Pérez  GARCÍA", "perez garcia" and "Pérez García" are one).

#include <string>
#include <string_view>

// The text without its accents and other combining marks, case-folded, its white space runs
// made one space and its ends trimmed.
std::string foldedName(std::string_view utf8);

// Surnames, name and date of birth folded into one key; two people with equal keys are taken
// for one.
std::string personKey(std::string_view apellidos, std::string_view nombre,
                      std::string_view fechaNacimiento);
