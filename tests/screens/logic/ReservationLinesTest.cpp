// SPDX-License-Identifier: Apache-2.0
// The lines of an item's reservations: the day of each span, upcoming ones first, the past ones
// under "Anteriores", everything in time order.

#include "screens/logic/ReservationLines.h"
#include "tests/platform/TimeZoneForTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A text that does not parse makes value() throw, so a mistyped date stops the test instead of
// passing as some other moment. Each test sets its time zone before its first call to this.
Date at(const char* text) { return parseDate(text, DatePattern::dayAndTime).value(); }

// Only the client and the span vary. The client given here is what the tests read back as
// idAbonado, to name each line and to check the order.
ReservationRef reservation(std::int64_t client, const char* from, const char* to) {
    return std::make_shared<Reservation>(5, 0, client, at(from), at(to));
}

// The groups as the screen lists them, one line each: a heading when there is one, then its
// reservations' lines.
std::string listed(const std::vector<ReservationLineGroup>& groups) {
    std::string text;
    for (const ReservationLineGroup& group : groups) {
        // Upcoming reservations come in a group without a heading, so they are listed with no line
        // above them.
        if (!group.heading.empty()) text += group.heading + '\n';
        for (const ReservationLine& line : group.lines) text += line.text() + '\n';
    }
    return text;
}

// The end's day is written when it differs from the start's, even if the span ends at 00:00
// exactly: 23:30 to midnight names both days. An end earlier than its start on the same day is
// shown as given, with one day.
TEST(ReservationLinesTest, ASpanShowsItsDayAndBothDaysWhenItPassesMidnight) {
    TimeZoneForTest zone("Europe/Madrid");
    const struct {
        const char* from;
        const char* to;
        const char* text;
    } cases[] = {
        {"2020-12-21T09:00:00", "2020-12-21T10:00:00", "lun 21/12 09:00 - 10:00"},
        {"2020-12-21T22:00:00", "2020-12-22T01:00:00", "lun 21/12 22:00 - mar 22/12 01:00"},
        {"2020-12-23T23:30:00", "2020-12-24T00:00:00", "mié 23/12 23:30 - jue 24/12 00:00"},
        {"2020-12-25T08:00:00", "2020-12-25T07:00:00", "vie 25/12 08:00 - 07:00"},
        {"2020-12-26T10:00:00", "2020-12-28T10:00:00", "sáb 26/12 10:00 - lun 28/12 10:00"},
        {"2020-12-27T10:00:00", "2020-12-27T11:00:00", "dom 27/12 10:00 - 11:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reservationSpanText(at(c.from), at(c.to)), c.text) << c.from;
    }
}

TEST(ReservationLinesTest, UpcomingFirstThenThePastUnderAnterioresEachInTimeOrder) {
    TimeZoneForTest zone("Europe/Madrid");
    // Against a present of 12:00 on the 21st, it is the end that decides, not the start: client
    // 3's ends at 13:00 and is upcoming, while client 5's ends at 12:00 exactly and is past. The
    // input is out of order so that the sorting shows.
    const std::vector<ReservationRef> reservations = {
        reservation(1, "2020-12-20T09:00:00", "2020-12-20T10:00:00"),  // past
        reservation(2, "2020-12-23T09:00:00", "2020-12-23T10:00:00"),  // upcoming
        reservation(3, "2020-12-21T11:00:00", "2020-12-21T13:00:00"),  // under way: upcoming
        reservation(4, "2020-12-19T09:00:00", "2020-12-19T10:00:00"),  // past
        reservation(5, "2020-12-21T09:00:00", "2020-12-21T12:00:00"),  // just over: past
    };
    std::vector<std::int64_t> asked;
    // The callback supplies the name for each line and records whom it was asked about.
    const std::vector<ReservationLineGroup> groups =
        reservationLines(reservations, at("2020-12-21T12:00:00"), [&](const Reservation& r) {
            asked.push_back(r.idAbonado);
            return "Cliente " + std::to_string(r.idAbonado);
        });
    EXPECT_EQ(listed(groups),
              "lun 21/12 11:00 - 13:00: Cliente 3\n"
              "mié 23/12 09:00 - 10:00: Cliente 2\n"
              "Anteriores\n"
              "sáb 19/12 09:00 - 10:00: Cliente 4\n"
              "dom 20/12 09:00 - 10:00: Cliente 1\n"
              "lun 21/12 09:00 - 12:00: Cliente 5\n");
    // One question per reservation, in the order of the finished lines: the upcoming 3 and 2, then
    // the past 4, 1 and 5.
    EXPECT_EQ(asked, (std::vector<std::int64_t>{3, 2, 4, 1, 5}));
    // Each line keeps its reservation, for a tap on it.
    ASSERT_EQ(groups.size(), 2u);
    // Fatal, since the next line reads the first of these.
    ASSERT_EQ(groups[1].lines.size(), 3u);
    // The first past line is client 4's, the fourth reservation given. The comparison is of
    // pointers, so a copy with equal contents would fail.
    EXPECT_EQ(groups[1].lines[0].reservation, reservations[3]);
}

TEST(ReservationLinesTest, AnterioresOnlyWhenThereArePastOnes) {
    TimeZoneForTest zone("UTC");
    const Date now = at("2020-12-21T12:00:00");
    const auto name = [](const Reservation&) { return std::string("García, Ana"); };
    // No reservations give no groups at all, rather than an empty one.
    EXPECT_TRUE(reservationLines({}, now, name).empty());
    EXPECT_EQ(listed(reservationLines(
                  {reservation(1, "2020-12-22T09:00:00", "2020-12-22T10:00:00")}, now, name)),
              "mar 22/12 09:00 - 10:00: García, Ana\n");
    EXPECT_EQ(listed(reservationLines(
                  {reservation(1, "2020-12-20T09:00:00", "2020-12-20T10:00:00")}, now, name)),
              "Anteriores\ndom 20/12 09:00 - 10:00: García, Ana\n");
}

}  // namespace
