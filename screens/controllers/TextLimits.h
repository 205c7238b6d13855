// SPDX-License-Identifier: Apache-2.0
#pragma once
// The longest text each field of a form takes: the backend's limit for the member it fills
// (model/FieldLimits.h), so that no form sends what the backend refuses. A field takes no more,
// typed or pasted; when it cuts or refuses input, the standard alert says how much it takes.
//
// Qt counts a field's length in UTF-16 units, so a text with characters beyond the Basic
// Multilingual Plane fits in fewer code points than the limit: never more than the backend takes.

#include <QString>

#include <cstddef>
#include <initializer_list>

class QLineEdit;
class ViewController;

struct TextLimit {
    QLineEdit* field;
    std::size_t longest;  // in code points, as the backend counts
};

// Gives each field its limit; the alert shows over `screen`. Absent fields are passed over.
void limitTextFields(ViewController* screen, std::initializer_list<TextLimit> limits);

// "Este campo admite como máximo <longest> caracteres"
QString textLimitMessage(std::size_t longest);
