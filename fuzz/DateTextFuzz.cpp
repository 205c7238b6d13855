// SPDX-License-Identifier: Apache-2.0
// Date texts in each of the patterns the program reads and writes. The first byte picks the
// pattern, the rest is the text.
//
// A text that reads as a point in time must be written back as the very same text: only a text
// that matches its whole pattern and names a time that exists in the zone reads at all. The zone
// is São Paulo's unless TZ names another: its clocks have skipped midnight and passed hours
// twice, the corners of local time.
#include "platform/DateText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {
// In this order the seeds' first bytes name them (fuzz/SeedCorpus.cpp).
constexpr std::array<std::string_view, 5> patterns = {DatePattern::day, DatePattern::dayAndTime,
                                                      DatePattern::hourMinute, DatePattern::year,
                                                      DatePattern::month};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "America/Sao_Paulo", 0);
    resetDateTextTimeZone();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view pattern = patterns[data[0] % patterns.size()];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::optional<Date> date = parseDate(text, pattern);
    if (date && formatDate(*date, pattern) != text) std::abort();
    return 0;
}
