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

// Formats a point in time with one of the patterns above in the device's time zone.
std::string formatDate(Date date, std::string_view pattern);

// Reads a text written in one of the patterns above; only a text that matches the whole pattern
// (every digit of it, nothing before or after) gives a point in time.
std::optional<Date> parseDate(std::string_view text, std::string_view pattern);
