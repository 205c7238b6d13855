// SPDX-License-Identifier: Apache-2.0
#pragma once
// The text of a file a spreadsheet saved, in UTF-8: spreadsheets in Spain save either UTF-8 (with
// or without a byte order mark) or Windows-1252.

#include <optional>
#include <string>
#include <string_view>

// The file's text without its byte order mark: the bytes as they are when they are valid UTF-8,
// otherwise read as Windows-1252. None when the bytes are not text at all: a NUL byte or another
// control character than tab, line feed, carriage return, form feed and vertical tab (what a
// workbook, a UTF-16 file or a picture holds).
std::optional<std::string> spreadsheetText(std::string_view bytes);
