// SPDX-License-Identifier: Apache-2.0
#include "platform/DateText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <future>
#include <string>
#include <thread>

#include "tests/platform/TimeZoneForTest.h"

namespace {

using namespace std::chrono;

// A point in time given by its UTC calendar fields.
Date utc(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0) {
    return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

struct FormatCase {
    const char* zone;
    Date date;
    std::string_view pattern;
    const char* text;
};

TEST(DateText, FormatsInTheDeviceZone) {
    const FormatCase cases[] = {
        {"UTC", utc(2019, 5, 4, 17, 30), DatePattern::dayAndTime, "2019-05-04T17:30:00"},
        {"Europe/Madrid", utc(2019, 5, 4, 15, 30), DatePattern::dayAndTime, "2019-05-04T17:30:00"},
        {"Europe/Madrid", utc(2019, 1, 4, 16, 30), DatePattern::dayAndTime, "2019-01-04T17:30:00"},
        // Near midnight at both ends of the world: the local day, not the UTC one.
        {"Pacific/Kiritimati", utc(1999, 12, 31, 10, 30), DatePattern::day, "2000-01-01"},
        {"Pacific/Kiritimati", utc(1999, 12, 31, 9, 30), DatePattern::day, "1999-12-31"},
        {"Pacific/Pago_Pago", utc(2000, 1, 1, 11, 30), DatePattern::day, "2000-01-01"},
        {"Pacific/Pago_Pago", utc(2000, 1, 1, 10, 30), DatePattern::day, "1999-12-31"},
        {"Asia/Kathmandu", utc(2019, 5, 4, 0, 0), DatePattern::hourMinute, "05:45"},
        {"Australia/Lord_Howe", utc(2019, 1, 4, 0, 0), DatePattern::hourMinute, "11:00"},
        {"Australia/Lord_Howe", utc(2019, 7, 4, 0, 0), DatePattern::hourMinute, "10:30"},
        {"Europe/Madrid", utc(2019, 3, 15), DatePattern::year, "2019"},
        {"Europe/Madrid", utc(2019, 3, 15), DatePattern::month, "03"},
        {"Europe/Madrid", utc(2019, 12, 31, 23, 30), DatePattern::year, "2020"},
        {"UTC", utc(1969, 12, 31, 23, 59, 59), DatePattern::dayAndTime, "1969-12-31T23:59:59"},
        {"UTC", utc(1700, 6, 5), DatePattern::day, "1700-06-05"},
    };
    for (const FormatCase& c : cases) {
        TimeZoneForTest zone(c.zone);
        EXPECT_EQ(formatDate(c.date, c.pattern), c.text) << c.zone << " " << c.pattern;
    }
}

TEST(DateText, TheWeekdayIsTheLocalDays) {
    const struct {
        const char* zone;
        Date date;
        int weekday;
    } cases[] = {
        {"UTC", utc(2020, 12, 21, 9), 1},                    // Monday
        {"UTC", utc(2019, 5, 4, 17, 30), 6},                 // Saturday
        {"UTC", utc(2019, 5, 5), 7},                         // Sunday
        {"UTC", utc(1970, 1, 1), 4},                         // Thursday
        {"UTC", utc(1969, 12, 29), 1},                       // Monday, before 1970
        {"Pacific/Kiritimati", utc(2019, 5, 5, 10, 30), 1},  // already Monday there
        {"Pacific/Pago_Pago", utc(2019, 5, 5, 10, 30), 6},   // still Saturday there
    };
    for (const auto& c : cases) {
        TimeZoneForTest zone(c.zone);
        EXPECT_EQ(weekdayOf(c.date), c.weekday) << c.zone << " " << formatDate(c.date, "dd/MM");
    }
}

TEST(DateText, TheNextHalfHourIsTheLocalClocks) {
    const struct {
        const char* zone;
        Date after;
        Date next;
    } cases[] = {
        {"UTC", utc(2019, 5, 4, 10, 7, 12), utc(2019, 5, 4, 10, 30)},
        {"UTC", utc(2019, 5, 4, 10, 30), utc(2019, 5, 4, 11, 0)},  // strictly after
        {"UTC", utc(2019, 5, 4, 10, 59, 59), utc(2019, 5, 4, 11, 0)},
        {"UTC", utc(2019, 12, 31, 23, 45), utc(2020, 1, 1, 0, 0)},
        // Kathmandu is 5:45 ahead: its half hours are a quarter past and a quarter to in UTC.
        {"Asia/Kathmandu", utc(2019, 5, 4, 0, 0), utc(2019, 5, 4, 0, 15)},
        // Madrid skips from 02:00 to 03:00 on 31 March 2019 (01:00 UTC).
        {"Europe/Madrid", utc(2019, 3, 31, 0, 40), utc(2019, 3, 31, 1, 0)},
        // ... and passes 02:00-03:00 twice on 27 October 2019 (from 00:00 and 01:00 UTC).
        {"Europe/Madrid", utc(2019, 10, 27, 0, 10), utc(2019, 10, 27, 0, 30)},
        {"Europe/Madrid", utc(2019, 10, 27, 1, 10), utc(2019, 10, 27, 1, 30)},
        {"Europe/Madrid", utc(2019, 10, 27, 1, 40), utc(2019, 10, 27, 2, 0)},
    };
    for (const auto& c : cases) {
        TimeZoneForTest zone(c.zone);
        EXPECT_EQ(nextHalfHour(c.after), c.next)
            << c.zone << " " << formatDate(c.after, DatePattern::dayAndTime);
    }
    EXPECT_EQ(nextHalfHour(utc(2019, 5, 4, 10, 29, 59) + milliseconds(999)),
              utc(2019, 5, 4, 10, 30));
}

TEST(DateText, FormattingDropsFractionsOfASecond) {
    TimeZoneForTest zone("UTC");
    EXPECT_EQ(formatDate(utc(2019, 5, 4, 17, 30) + milliseconds(999), DatePattern::dayAndTime),
              "2019-05-04T17:30:00");
    // Before 1970 the fraction still goes downwards, to the earlier second.
    EXPECT_EQ(formatDate(utc(1969, 12, 31, 23, 59, 59) + nanoseconds(500'000'001),
                         DatePattern::dayAndTime),
              "1969-12-31T23:59:59");
    EXPECT_EQ(formatDate(utc(1970, 1, 1) - nanoseconds(1), DatePattern::dayAndTime),
              "1969-12-31T23:59:59");
}

struct ParseCase {
    const char* zone;
    const char* text;
    std::string_view pattern;
    std::optional<Date> expected;
};

TEST(DateText, ParsesOnlyWholeExistingTexts) {
    const std::optional<Date> none;
    const ParseCase cases[] = {
        {"UTC", "2019-05-04", DatePattern::day, utc(2019, 5, 4)},
        {"Europe/Madrid", "2019-05-04", DatePattern::day, utc(2019, 5, 3, 22)},
        {"Pacific/Kiritimati", "2000-01-01", DatePattern::day, utc(1999, 12, 31, 10)},
        {"Pacific/Pago_Pago", "2000-01-01", DatePattern::day, utc(2000, 1, 1, 11)},
        {"Europe/Madrid", "2019-05-04T17:30:00", DatePattern::dayAndTime, utc(2019, 5, 4, 15, 30)},
        {"UTC", "2020-02-29", DatePattern::day, utc(2020, 2, 29)},
        {"UTC", "17:30", DatePattern::hourMinute, utc(1970, 1, 1, 17, 30)},
        {"Europe/Madrid", "2019", DatePattern::year, utc(2018, 12, 31, 23)},
        {"UTC", "03", DatePattern::month, utc(1970, 3, 1)},
        // Not the whole pattern, or more than it.
        {"UTC", "2019-5-4", DatePattern::day, none},
        {"UTC", "2019-05-4", DatePattern::day, none},
        {"UTC", "2019-05-04x", DatePattern::day, none},
        {"UTC", " 2019-05-04", DatePattern::day, none},
        {"UTC", "2019-05-04 ", DatePattern::day, none},
        {"UTC", "", DatePattern::day, none},
        {"UTC", "2019/05/04", DatePattern::day, none},
        {"UTC", "+019-05-04", DatePattern::day, none},
        {"UTC", "20190-05-04", DatePattern::day, none},
        {"UTC", "\xd9\xa2\xd9\xa0\xd9\xa1\xd9\xa9-05-04", DatePattern::day, none},  // Arabic digits
        {"UTC", "2019-05-04T17:30", DatePattern::dayAndTime, none},
        {"UTC", "2019-05-04 17:30:00", DatePattern::dayAndTime, none},
        {"UTC", "2019-05-04T17:30:00.5", DatePattern::dayAndTime, none},
        {"UTC", "2019-05-04T17:30:00Z", DatePattern::dayAndTime, none},
        {"UTC", "2019-05-04", DatePattern::dayAndTime, none},
        // Fields out of range, and days the month does not have.
        {"UTC", "2019-13-01", DatePattern::day, none},
        {"UTC", "2019-00-10", DatePattern::day, none},
        {"UTC", "2019-05-00", DatePattern::day, none},
        {"UTC", "2019-02-29", DatePattern::day, none},
        {"UTC", "2019-04-31", DatePattern::day, none},
        {"UTC", "0000-01-01", DatePattern::day, none},
        // Beyond what a point in time can hold.
        {"UTC", "0001-01-01", DatePattern::day, none},
        {"UTC", "9999-12-31", DatePattern::day, none},
        {"UTC", "1677-01-01", DatePattern::day, none},
        {"UTC", "2263-01-01", DatePattern::day, none},
        {"UTC", "1700-06-05", DatePattern::day, utc(1700, 6, 5)},
        {"UTC", "2019-05-04T24:00:00", DatePattern::dayAndTime, none},
        {"UTC", "2019-05-04T17:60:00", DatePattern::dayAndTime, none},
        {"UTC", "2019-05-04T17:30:60", DatePattern::dayAndTime, none},
        // Clocks turned forward: the skipped hour does not exist, its edges do.
        {"Europe/Madrid", "2019-03-31T02:30:00", DatePattern::dayAndTime, none},
        {"Europe/Madrid", "2019-03-31T01:59:59", DatePattern::dayAndTime,
         utc(2019, 3, 31, 0, 59, 59)},
        {"Europe/Madrid", "2019-03-31T03:00:00", DatePattern::dayAndTime, utc(2019, 3, 31, 1)},
        // Clocks turned back: the repeated hour reads as its first occurrence.
        {"Europe/Madrid", "2019-10-27T02:30:00", DatePattern::dayAndTime, utc(2019, 10, 27, 0, 30)},
        // A day whose midnight is skipped is still a day: it starts when the clocks resume.
        {"America/Sao_Paulo", "2018-11-04", DatePattern::day, utc(2018, 11, 4, 3)},
        {"America/Sao_Paulo", "2018-11-04T00:30:00", DatePattern::dayAndTime, none},
        // Kiritimati moved across the date line: 31 December 1994 never happened there.
        {"Pacific/Kiritimati", "1994-12-31", DatePattern::day, none},
        {"Pacific/Kiritimati", "1995-01-01", DatePattern::day, utc(1994, 12, 31, 10)},
        // Other arrangements of the same letters are read field by field, as strictly.
        {"UTC", "04/05/2019", "dd/MM/yyyy", utc(2019, 5, 4)},
        {"UTC", "4/05/2019", "dd/MM/yyyy", none},
        {"UTC", "31/04/2019", "dd/MM/yyyy", none},
        {"Europe/Madrid", "31/03/2019 02:30", "dd/MM/yyyy HH:mm", none},
        {"Europe/Madrid", "31/03/2019 03:30", "dd/MM/yyyy HH:mm", utc(2019, 3, 31, 1, 30)},
        {"UTC", "2019-05-04 at 17h", "yyyy-MM-dd 'at' HH'h'", utc(2019, 5, 4, 17)},
        // Patterns outside the understood letters give nothing.
        {"UTC", "Sat", "EEE", none},
    };
    for (const ParseCase& c : cases) {
        TimeZoneForTest zone(c.zone);
        EXPECT_EQ(parseDate(c.text, c.pattern), c.expected)
            << c.zone << " \"" << c.text << "\" " << c.pattern;
    }
}

TEST(DateText, UnknownPatternFormatsAsEmptyText) {
    EXPECT_EQ(formatDate(utc(2019, 5, 4), "EEE d MMM"), "");
    EXPECT_EQ(formatDate(utc(2019, 5, 4), "yy-MM-dd"), "");
    EXPECT_EQ(formatDate(utc(2019, 5, 4), "dd 'de' MM"), "04 de 05");
    EXPECT_EQ(formatDate(utc(2019, 5, 4), "HH'h''s'"), "00h's");
}

// Every few hours over three decades: the text agrees with the C library's own conversion in
// the same zone, reads back to the same second (or, in a repeated hour, to the earlier
// occurrence of the same text), and the text of that point is the text read.
TEST(DateText, AgreesWithTheCLibraryAndRoundTrips) {
    const char* zones[] = {"Europe/Madrid",     "Pacific/Kiritimati",  "Pacific/Pago_Pago",
                           "America/Sao_Paulo", "Australia/Lord_Howe", "Asia/Kathmandu",
                           "America/New_York"};
    for (const char* name : zones) {
        TimeZoneForTest zone(name);
        int earlier = 0;
        for (Date t = utc(1996, 1, 1) + milliseconds(250); t < utc(2030, 1, 1);
             t += hours(7) + minutes(13) + seconds(17)) {
            const std::time_t seconds = system_clock::to_time_t(t);
            std::tm local{};
            localtime_r(&seconds, &local);
            char expected[32];
            std::strftime(expected, sizeof expected, "%Y-%m-%dT%H:%M:%S", &local);
            const std::string text = formatDate(t, DatePattern::dayAndTime);
            ASSERT_EQ(text, expected) << name;
            const std::optional<Date> back = parseDate(text, DatePattern::dayAndTime);
            ASSERT_TRUE(back) << name << " " << text;
            ASSERT_EQ(formatDate(*back, DatePattern::dayAndTime), text) << name;
            const Date whole = floor<std::chrono::seconds>(t);
            ASSERT_LE(*back, whole) << name << " " << text;
            if (*back != whole) ++earlier;
            const std::string dayText = formatDate(t, DatePattern::day);
            const std::optional<Date> dayStart = parseDate(dayText, DatePattern::day);
            ASSERT_TRUE(dayStart) << name << " " << dayText;
            ASSERT_EQ(formatDate(*dayStart, DatePattern::day), dayText) << name;
            ASSERT_LE(*dayStart, t) << name << " " << text;
        }
        // Only the repeated hours of a few autumns read back to their first occurrence.
        EXPECT_LT(earlier, 60) << name;
    }
}

TEST(DateText, EveryThreadFollowsAZoneChange) {
    TimeZoneForTest zone("Pacific/Kiritimati");
    const Date noon = utc(2019, 5, 4, 12);
    std::promise<std::string> first;
    std::promise<void> zoneChanged;
    std::promise<std::string> second;
    std::thread worker([&] {
        first.set_value(formatDate(noon, DatePattern::day));
        zoneChanged.get_future().wait();
        second.set_value(formatDate(noon, DatePattern::day));
    });
    EXPECT_EQ(first.get_future().get(), "2019-05-05");
    TimeZoneForTest::use("Pacific/Pago_Pago");
    zoneChanged.set_value();
    EXPECT_EQ(second.get_future().get(), "2019-05-04");
    worker.join();
}

}  // namespace
