// SPDX-License-Identifier: Apache-2.0
#pragma once
// The usual form of an e-mail address, an ICU regular expression matched against the whole
// text, ASCII classes only: what the application's forms and the backend's import both accept.
// The import checks it written out (server/ClientImportCheck.h), held to this by a test.

inline constexpr char16_t emailAddressPattern[] =
    u"[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,64}";
