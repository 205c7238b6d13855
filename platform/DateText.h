// SPDX-License-Identifier: Apache-2.0
#pragma once
// Date text on the wire and on screen: fixed Unicode date patterns, Gregorian calendar,
// ASCII digits (POSIX locale), in the device's time zone.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

using Date = std::chrono::system_clock::time_point;

namespace DatePattern {
inline constexpr std::string_view day = "yyyy-MM-dd";
inline constexpr std::string_view dayAndTime = "yyyy-MM-dd'T'HH:mm:ss";
inline constexpr std::string_view hourMinute = "HH:mm";
inline constexpr std::string_view year = "yyyy";
inline constexpr std::string_view month = "MM";
}  // namespace DatePattern

// Formats a point in time with one of the patterns above in the device's time zone; fractions
// of a second are dropped. The pattern letters understood are yyyy, MM, dd, HH, mm and ss, with
// quoted text and punctuation between them; any other pattern gives an empty text.
std::string formatDate(Date date, std::string_view pattern);

// Reads a text written in one of the patterns above; only a text that matches the whole pattern
// (every digit of it, nothing before or after) and names a time that exists in the device's
// time zone gives a point in time. Fields the pattern lacks default to 1970-01-01 00:00:00;
// a date without a time reads as its local midnight (moved on by the skip where the clocks skip
// midnight), and a wall-clock time the clocks pass twice reads as its first occurrence.
std::optional<Date> parseDate(std::string_view text, std::string_view pattern);

// The day of the week of a point in time in the device's time zone: 1 for Monday to 7 for Sunday.
int weekdayOf(Date date);

// The first point in time after `after` at which the device's clock shows a whole or half hour
// (hh:00:00 or hh:30:00).
Date nextHalfHour(Date after);

// Learns the device's time zone afresh (from the TZ environment variable or the system) for
// every thread's later conversions.
void resetDateTextTimeZone();
