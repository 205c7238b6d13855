// SPDX-License-Identifier: Apache-2.0
#include "platform/DateText.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>

// Dates are converted by hand in the proleptic Gregorian calendar with ASCII digits, which is
// what the wire patterns need whatever the user's locale; only the device's time zone comes
// from ICU. Each thread keeps that zone's offset changes over the years people live in as a
// sorted table, so a conversion is a few binary searches instead of an ICU calendar round.

namespace {

using std::int64_t;

constexpr int64_t msPerSecond = 1000;
constexpr int64_t msPerDay = 86400 * msPerSecond;

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12), and back.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

Civil civilFromLocalMs(int64_t localMs) {
    const int64_t seconds = floorDiv(localMs, msPerSecond);
    const int64_t days = floorDiv(seconds, 86400);
    const int64_t secondOfDay = seconds - days * 86400;
    const int64_t z = days + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    Civil c;
    c.day = doy - (153 * mp + 2) / 5 + 1;
    c.month = mp < 10 ? mp + 3 : mp - 9;
    c.year = yoe + era * 400 + (c.month <= 2);
    c.hour = secondOfDay / 3600;
    c.minute = secondOfDay / 60 % 60;
    c.second = secondOfDay % 60;
    return c;
}

// ---- the device's time zone ------------------------------------------------------------

std::atomic<std::uint64_t> zoneGeneration{0};

// A stretch of time over which the zone's offset stays the same.
struct Span {
    int64_t from;    // first UTC instant (ms)
    int64_t to;      // first UTC instant after it
    int64_t offset;  // local minus UTC, in ms
};

class ZoneOffsets {
public:
    // The span holding a UTC instant.
    Span spanAt(int64_t utcMs) {
        refresh();
        if (utcMs >= last_.from && utcMs < last_.to) return last_;
        if (utcMs >= tableFrom_ && utcMs < tableTo_) {
            // The first change at or after the start of the instant's bucket, then the few
            // changes (rarely more than none) up to the instant itself.
            std::size_t i =
                firstChange_[static_cast<std::size_t>((utcMs - tableFrom_) >> bucketShift)];
            while (i < times_.size() && times_[i] <= utcMs) ++i;
            last_ = {i == 0 ? tableFrom_ : times_[i - 1], i == times_.size() ? tableTo_ : times_[i],
                     offsets_[i]};
            return last_;
        }
        return {utcMs, utcMs + 1, icuOffset(static_cast<double>(utcMs))};
    }

    int64_t offsetAt(int64_t utcMs) { return spanAt(utcMs).offset; }

private:
    // The table spans 1800 to 2200; instants outside it ask ICU directly. It is indexed by
    // buckets of 2^30 ms (about 12 days), which mostly hold no change at all; the walk from a
    // bucket's first change is exact whatever the bucket holds.
    static constexpr unsigned bucketShift = 30;
    static constexpr int64_t tableStart = -5364662400000;  // 1800-01-01T00:00:00Z
    static constexpr int64_t tableEnd = 7258118400000;     // 2200-01-01T00:00:00Z

    void refresh() {
        const std::uint64_t generation = zoneGeneration.load(std::memory_order_acquire);
        if (zone_ && generation == generation_) return;
        generation_ = generation;
        zone_.reset(icu::TimeZone::createDefault());
        times_.clear();
        offsets_.clear();
        firstChange_.clear();
        tableFrom_ = tableTo_ = 0;
        last_ = {0, 0, 0};
        const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(zone_.get());
        if (!basic) return;
        offsets_.push_back(icuOffset(static_cast<double>(tableStart)));
        double from = static_cast<double>(tableStart);
        icu::TimeZoneTransition transition;
        while (basic->getNextTransition(from, false, transition) &&
               transition.getTime() < static_cast<double>(tableEnd)) {
            from = transition.getTime();
            times_.push_back(static_cast<int64_t>(from));
            offsets_.push_back(icuOffset(from));
        }
        tableFrom_ = tableStart;
        tableTo_ = tableEnd;
        firstChange_.assign(static_cast<std::size_t>((tableEnd - tableStart) >> bucketShift) + 1,
                            0);
        std::size_t next = 0;
        for (std::size_t b = 0; b < firstChange_.size(); ++b) {
            const int64_t bucketStart = tableStart + (static_cast<int64_t>(b) << bucketShift);
            while (next < times_.size() && times_[next] < bucketStart) ++next;
            firstChange_[b] = static_cast<std::uint32_t>(next);
        }
    }

    int64_t icuOffset(double utcMs) const {
        int32_t raw = 0;
        int32_t dst = 0;
        UErrorCode status = U_ZERO_ERROR;
        zone_->getOffset(utcMs, false, raw, dst, status);
        return U_SUCCESS(status) ? int64_t{raw} + dst : 0;
    }

    std::uint64_t generation_ = 0;
    std::unique_ptr<icu::TimeZone> zone_;
    int64_t tableFrom_ = 0;
    int64_t tableTo_ = 0;
    std::vector<int64_t> times_;    // instants at which the offset changes, ascending
    std::vector<int64_t> offsets_;  // offsets_[i] holds before times_[i] (and after times_[i-1])
    std::vector<std::uint32_t> firstChange_;  // per bucket: index of its first change in times_
    Span last_{0, 0, 0};  // the span found last: dates often come close together
};

ZoneOffsets& zoneOffsets() {
    thread_local ZoneOffsets offsets;
    return offsets;
}

// The UTC instant of a local wall-clock time, with the offset in force then. An ambiguous
// time (clocks turned back) gives its first occurrence; a skipped one (clocks turned forward)
// is moved forward by the gap, so that it no longer reads back as the same wall-clock time.
struct Instant {
    int64_t utcMs;
    int64_t offset;
    bool steady;  // no offset change within a day and more: the wall-clock time surely exists
};

Instant utcFromLocal(int64_t localMs) {
    ZoneOffsets& zone = zoneOffsets();
    // No zone is more than 26 hours off UTC: the answer lies within 30 hours of the wall-clock
    // time read as UTC. Mostly the offset does not change in that window.
    constexpr int64_t reach = 30 * 3600 * msPerSecond;
    const Span span = zone.spanAt(localMs - reach);
    if (span.to > localMs + reach) return {localMs - span.offset, span.offset, true};
    // Zones never change twice within such a window: the offsets at its two ends are the only
    // candidates.
    const int64_t before = span.offset;
    const int64_t after = zone.offsetAt(localMs + reach);
    const int64_t early = localMs - std::max(before, after);
    const int64_t late = localMs - std::min(before, after);
    if (zone.offsetAt(early) == localMs - early) return {early, localMs - early, false};
    if (zone.offsetAt(late) == localMs - late) return {late, localMs - late, false};
    return {localMs - before, zone.offsetAt(localMs - before), false};
}

// ---- patterns ----------------------------------------------------------------------------

enum class Field : char { year, month, day, hour, minute, second, literal };

struct Token {
    Field field;
    char literal;
};

// The supported pattern language: yyyy, MM, dd, HH, mm, ss, text in single quotes ('' is a
// quote) and any character that is not an ASCII letter.
struct Pattern {
    std::array<Token, 48> tokens{};
    std::size_t size = 0;
    bool valid = false;
};

Pattern compile(std::string_view text) {
    Pattern p;
    auto add = [&p](Field field, char literal) {
        if (p.size == p.tokens.size()) return false;
        p.tokens[p.size++] = {field, literal};
        return true;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\'') {
            // '' is a quote; otherwise text up to the closing quote, in which '' is a quote too.
            if (i + 1 < text.size() && text[i + 1] == '\'') {
                if (!add(Field::literal, '\'')) return p;
                i += 2;
                continue;
            }
            for (++i;; ++i) {
                if (i >= text.size()) return p;
                if (text[i] == '\'') {
                    if (i + 1 < text.size() && text[i + 1] == '\'') {
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                }
                if (!add(Field::literal, text[i])) return p;
            }
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter) {
            if (!add(Field::literal, c)) return p;
            ++i;
            continue;
        }
        std::size_t run = i;
        while (run < text.size() && text[run] == c) ++run;
        const std::size_t count = run - i;
        Field field;
        if (c == 'y' && count == 4)
            field = Field::year;
        else if (c == 'M' && count == 2)
            field = Field::month;
        else if (c == 'd' && count == 2)
            field = Field::day;
        else if (c == 'H' && count == 2)
            field = Field::hour;
        else if (c == 'm' && count == 2)
            field = Field::minute;
        else if (c == 's' && count == 2)
            field = Field::second;
        else
            return p;
        if (!add(field, 0)) return p;
        i = run;
    }
    p.valid = true;
    return p;
}

// Patterns come in as a handful of constants: remember the last one compiled on this thread.
const Pattern& compiled(std::string_view text) {
    thread_local std::string lastText;
    thread_local Pattern lastPattern;
    if (lastText != text || lastText.empty()) {
        lastText.assign(text);
        lastPattern = compile(text);
    }
    return lastPattern;
}

void appendDigits(std::string& out, int64_t value, int width) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int k = n; k < width; ++k) out.push_back('0');
    while (n > 0) out.push_back(digits[--n]);
}

int64_t fieldOf(const Civil& c, Field field) {
    switch (field) {
        case Field::year: return c.year;
        case Field::month: return c.month;
        case Field::day: return c.day;
        case Field::hour: return c.hour;
        case Field::minute: return c.minute;
        default: return c.second;
    }
}

int64_t toMs(Date date) {
    return std::chrono::floor<std::chrono::milliseconds>(date.time_since_epoch()).count();
}

}  // namespace

std::string formatDate(Date date, std::string_view pattern) {
    const Pattern& p = compiled(pattern);
    if (!p.valid) return {};
    const int64_t utcMs = toMs(date);
    const Civil c = civilFromLocalMs(utcMs + zoneOffsets().offsetAt(utcMs));
    std::string out;
    out.reserve(p.size + 4);
    for (std::size_t i = 0; i < p.size; ++i) {
        const Token& t = p.tokens[i];
        if (t.field == Field::literal) {
            out.push_back(t.literal);
        } else if (t.field == Field::year) {
            // Year of the era, as the pattern letter y means: 1 BC is year 1 of its era.
            appendDigits(out, c.year > 0 ? c.year : 1 - c.year, 4);
        } else {
            appendDigits(out, fieldOf(c, t.field), 2);
        }
    }
    return out;
}

namespace {

// The fields a text gave, and which of them its pattern has.
struct Fields {
    Civil civil;
    unsigned present = 0;
};

constexpr unsigned bit(Field field) { return 1u << static_cast<unsigned>(field); }

bool readDigits(std::string_view text, std::size_t pos, std::size_t width, int64_t& out) {
    if (pos > text.size() || text.size() - pos < width) return false;
    int64_t value = 0;
    for (std::size_t k = 0; k < width; ++k) {
        const unsigned digit = static_cast<unsigned char>(text[pos + k]) - unsigned{'0'};
        if (digit > 9) return false;
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

// "yyyy-MM-dd" and "yyyy-MM-dd'T'HH:mm:ss", the wire formats, at their fixed positions.
bool readWireFormat(std::string_view text, bool withTime, Fields& f) {
    Civil& c = f.civil;
    if (text.size() != (withTime ? 19u : 10u) || text[4] != '-' || text[7] != '-' ||
        !readDigits(text, 0, 4, c.year) || !readDigits(text, 5, 2, c.month) ||
        !readDigits(text, 8, 2, c.day)) {
        return false;
    }
    f.present = bit(Field::year) | bit(Field::month) | bit(Field::day);
    if (!withTime) return true;
    f.present |= bit(Field::hour) | bit(Field::minute) | bit(Field::second);
    return text[10] == 'T' && text[13] == ':' && text[16] == ':' &&
           readDigits(text, 11, 2, c.hour) && readDigits(text, 14, 2, c.minute) &&
           readDigits(text, 17, 2, c.second);
}

bool readPattern(std::string_view text, const Pattern& p, Fields& f) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < p.size; ++i) {
        const Token& t = p.tokens[i];
        if (t.field == Field::literal) {
            if (pos >= text.size() || text[pos] != t.literal) return false;
            ++pos;
            continue;
        }
        const std::size_t width = t.field == Field::year ? 4 : 2;
        int64_t value = 0;
        if (!readDigits(text, pos, width, value)) return false;
        pos += width;
        f.present |= bit(t.field);
        switch (t.field) {
            case Field::year: f.civil.year = value; break;
            case Field::month: f.civil.month = value; break;
            case Field::day: f.civil.day = value; break;
            case Field::hour: f.civil.hour = value; break;
            case Field::minute: f.civil.minute = value; break;
            default: f.civil.second = value; break;
        }
    }
    return pos == text.size();
}

int64_t daysInMonth(int64_t year, int64_t month) {
    static constexpr int64_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::optional<Date> toDate(const Fields& f) {
    const Civil& w = f.civil;
    if (w.year < 1 || w.month < 1 || w.month > 12 || w.day < 1 ||
        w.day > daysInMonth(w.year, w.month) || w.hour > 23 || w.minute > 59 || w.second > 59) {
        return std::nullopt;
    }
    const int64_t localMs = daysFromCivil(w.year, w.month, w.day) * msPerDay +
                            ((w.hour * 60 + w.minute) * 60 + w.second) * msPerSecond;
    // Points in time are held in nanoseconds: about 1678 to 2262 can be represented.
    constexpr int64_t earliest = Date::min().time_since_epoch().count() / 1'000'000 + msPerDay;
    constexpr int64_t latest = Date::max().time_since_epoch().count() / 1'000'000 - msPerDay;
    if (localMs < earliest || localMs > latest) return std::nullopt;
    const Instant instant = utcFromLocal(localMs);
    if (!instant.steady) {
        // Near an offset change the instant must read back as the very fields of the text:
        // this rejects wall-clock times the clocks skip.
        const Civil got = civilFromLocalMs(instant.utcMs + instant.offset);
        for (Field field :
             {Field::year, Field::month, Field::day, Field::hour, Field::minute, Field::second}) {
            if ((f.present & bit(field)) && fieldOf(got, field) != fieldOf(w, field)) {
                return std::nullopt;
            }
        }
    }
    return Date{std::chrono::milliseconds(instant.utcMs)};
}

}  // namespace

std::optional<Date> parseDate(std::string_view text, std::string_view pattern) {
    Fields fields;
    bool read;
    if (pattern == DatePattern::day) {
        read = readWireFormat(text, false, fields);
    } else if (pattern == DatePattern::dayAndTime) {
        read = readWireFormat(text, true, fields);
    } else {
        const Pattern& p = compiled(pattern);
        read = p.valid && readPattern(text, p, fields);
    }
    if (!read) return std::nullopt;
    return toDate(fields);
}

int weekdayOf(Date date) {
    const int64_t utcMs = toMs(date);
    const int64_t days = floorDiv(utcMs + zoneOffsets().offsetAt(utcMs), msPerDay);
    // 1970-01-01 was a Thursday.
    return static_cast<int>((days % 7 + 7 + 3) % 7) + 1;
}

Date nextHalfHour(Date after) {
    constexpr int64_t halfHour = 1800 * msPerSecond;
    const int64_t utcMs = toMs(after);
    const int64_t localMs = utcMs + zoneOffsets().offsetAt(utcMs);
    const int64_t nextLocal = (floorDiv(localMs, halfHour) + 1) * halfHour;
    int64_t next = utcFromLocal(nextLocal).utcMs;
    // A wall-clock time the clocks pass twice reads as its first occurrence, which may lie
    // before `after`: then the clock's distance to it is what remains.
    if (next <= utcMs) next = utcMs + (nextLocal - localMs);
    return Date(std::chrono::milliseconds(next));
}

void resetDateTextTimeZone() {
    icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
    zoneGeneration.fetch_add(1, std::memory_order_acq_rel);
}
