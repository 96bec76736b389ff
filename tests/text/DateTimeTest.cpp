/*
 * Checks the date parsers, time spans and store-time formatting against fixed UTC instants in
 * several time zones. Each table lists input text with the expected UTC seconds, or nullopt where
 * the parser must refuse it, and ExpectDates runs every row through one parser. Tests that depend
 * on the local zone set TZ through a local wrapper that also turns g_bUseDST back on, since one
 * test switches it off.
 */
#include "text/DateTime.h"

#include "support/ScopedTimeZone.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quillan {
namespace {

// Sets TZ for one test; daylight saving is switched back on afterwards.
class ScopedTimeZone {
public:
    // This local class shadows test::ScopedTimeZone inside this file and adds the reset of the
    // daylight flag on destruction.
    explicit ScopedTimeZone(const char* zone) : zone_(zone) {}
    ~ScopedTimeZone() { g_bUseDST = 1; }

private:
    test::ScopedTimeZone zone_;
};

// UTC seconds of a civil date and time, for readable expectations.
uint32_t Utc(int year, int month, int day, int hour, int minute, int second) {
    std::tm broken{};
    broken.tm_year = year - 1900;
    broken.tm_mon = month - 1;
    broken.tm_mday = day;
    broken.tm_hour = hour;
    broken.tm_min = minute;
    broken.tm_sec = second;
    // timegm reads the fields as UTC whatever TZ is set, so expectations do not shift with the
    // zone under test.
    return static_cast<uint32_t>(timegm(&broken));
}

struct DateCase {
    const char16_t* text;
    std::optional<uint32_t> expected; // nullopt: the parser must refuse the text
};

// ASSERT_EQ stops the test at the first row whose acceptance differs; the message narrows each
// UTF-16 unit to a char, which is enough for these ASCII inputs.
template <size_t Count>
void ExpectDates(bool (*parser)(std::u16string_view, Timestamp&), const DateCase (&cases)[Count]) {
    for (const auto& testCase : cases) {
        Timestamp result;
        const bool parsed = parser(testCase.text, result);
        const std::u16string text = testCase.text;
        ASSERT_EQ(parsed, testCase.expected.has_value()) << std::string(text.begin(), text.end());
        if (parsed) {
            EXPECT_EQ(result.GetSeconds(), *testCase.expected) << std::string(text.begin(), text.end());
        }
    }
}

TEST(DateTimeTest, Rfc822Dates) {
    // Numeric offsets are subtracted from the local time: 04:00 at -0500 is 09:00 UTC and at +0530
    // is 22:30 the previous day. EST adds five hours and PDT seven, two-digit years 03 and 98
    // become 2003 and 1998, and the letters A and N move the time one hour in opposite directions.
    const DateCase cases[] = {
        {u"Tue, 10 Jun 2003 04:00:00 GMT", 1055217600},
        {u"10 Jun 2003 04:00:00 gmt", 1055217600},
        {u"Tuesday, 10 Jun 2003 04:00:00 GMT", 1055217600},
        {u"  \tTue ,10 June 2003 04:00:00 UT", 1055217600},
        {u"Tue,10 Jun 2003 04:00:00 GMT", std::nullopt}, // the day name runs to the next blank
        {u"Tue, 10 Jun 2003 04:00:00 -0500", Utc(2003, 6, 10, 9, 0, 0)},
        {u"Tue, 10 Jun 2003 04:00:00 +0530", Utc(2003, 6, 9, 22, 30, 0)},
        {u"Tue, 10 Jun 2003 23:30:00 -0100", Utc(2003, 6, 11, 0, 30, 0)},
        {u"Sat, 01 Jan 2005 00:30:00 +0100", Utc(2004, 12, 31, 23, 30, 0)},
        {u"Wed, 31 Dec 2008 23:30:00 -0100", Utc(2009, 1, 1, 0, 30, 0)},
        {u"Tue, 10 Jun 03 04:00:00 EST", Utc(2003, 6, 10, 9, 0, 0)},
        {u"Tue, 10 Jun 98 04:00:00 PDT", Utc(1998, 6, 10, 11, 0, 0)},
        {u"Tue, 10 Jun 2003 04:00:00 bst", 1055217600},
        {u"Tue, 10 Jun 2003 04:00:00", 1055217600},
        {u"Tue, 10 Jun 2003 04:00:00 A", Utc(2003, 6, 10, 5, 0, 0)},
        {u"Tue, 10 Jun 2003 04:00:00 N", Utc(2003, 6, 10, 3, 0, 0)},
        {u"Tue, 10 Jun 2003 04:00:07 Z", 1055217607},
        {u"Tue, 10 Jun 2003 04:00 GMT", std::nullopt},
        {u"Tue, 10 Foo 2003 04:00:00 GMT", std::nullopt},
        {u"Tue, 10 Jun", std::nullopt},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"Tue,", std::nullopt},
        {u"Tue, 10 Jun 2003 04:00:00 +05", std::nullopt},
        {u"yesterday", std::nullopt},
        {u"Tue, 10 Jun 1950 04:00:00 GMT", std::nullopt},
    };
    ExpectDates(ParseRfc822Date, cases);
}

TEST(DateTimeTest, Iso8601Dates) {
    const uint32_t fourOClock = Utc(2003, 6, 10, 4, 0, 0);
    // Offsets work as in RFC 822, with or without a colon; fractions of a second are dropped, so
    // 59.999999 still counts as second 59.
    const DateCase cases[] = {
        {u"2003-06-10T04:00:00Z", fourOClock},
        {u"2003-06-10T04:00:00.123Z", fourOClock},
        {u"2003-06-10T04:00Z", fourOClock},
        {u"2003-06-10t04:00:00", fourOClock},
        {u"2003-06-10T04:00:00+0200", Utc(2003, 6, 10, 2, 0, 0)},
        {u"2003-06-10T04:00:00+02:00", Utc(2003, 6, 10, 2, 0, 0)},
        {u"2003-06-10T04:00:00-05:30", Utc(2003, 6, 10, 9, 30, 0)},
        {u"2003-06-10T23:30:00-0100", Utc(2003, 6, 11, 0, 30, 0)},
        {u"2005-01-01T00:30:00+01:00", Utc(2004, 12, 31, 23, 30, 0)},
        {u"2003-06-10T04:00:59.999999+00:00", fourOClock + 59},
        {u"2003-6-10T04:00:00Z", std::nullopt},
        {u"2003-06-10", std::nullopt},
        {u"03-06-10T04:00:00Z", std::nullopt},
        {u"2003-06-10T4:00:00Z", std::nullopt},
        {u"2003-06-10T04:0", std::nullopt},
        {u"2003-06-10T04:00:00+2", std::nullopt},
        {u"1800-06-10T04:00:00Z", std::nullopt},
        {u"", std::nullopt},
    };
    ExpectDates(ParseIso8601Date, cases);
}

TEST(DateTimeTest, TimeSpanParts) {
    const TimeSpan span(2, 5, 7, 9);
    // Two days, 5 hours, 7 minutes and 9 seconds come to 191229 seconds.
    EXPECT_EQ(span.GetTotalSeconds(), ((2u * 24 + 5) * 60 + 7) * 60 + 9);
    EXPECT_EQ(span.GetDays(), 2u);
    EXPECT_EQ(span.GetHours(), 5u);
    EXPECT_EQ(span.GetMinutes(), 7u);
    EXPECT_EQ(span.GetSeconds(), 9u);
    EXPECT_EQ(span.GetTotalMinutes(), (2u * 24 + 5) * 60 + 7);
    const Timestamp start(1000);
    // Adding a span to a timestamp and subtracting the timestamp again gives back the same span.
    EXPECT_EQ((start + span) - start, span);
    EXPECT_LT(start, start + TimeSpan(1));
}

TEST(DateTimeTest, LocalTimeFollowsTheZoneAndDaylightFlag) {
    ScopedTimeZone zone("Europe/Berlin");
    // Berlin is two hours ahead of UTC in July, so 16:02 UTC reads 18:02 local.
    const Timestamp summer(Utc(2007, 7, 5, 16, 2, 44));
    LocalTime local = ToLocalTime(summer);
    EXPECT_EQ(local.hour, 18);
    EXPECT_EQ(local.dayOfWeek, 5); // Thursday, with Sunday as 1
    EXPECT_EQ(FormatStoreTime(summer), u"2007-07-05T18:02:44");

    // With the daylight flag off only the standard offset of one hour is applied, and parsing
    // under the same setting gives back the original instant.
    g_bUseDST = 0;
    EXPECT_EQ(FormatStoreTime(summer), u"2007-07-05T17:02:44");
    Timestamp parsed;
    ASSERT_TRUE(ParseStoreTime(u"2007-07-05T17:02:44", parsed));
    EXPECT_EQ(parsed, summer);

    g_bUseDST = 1;
    // In early March Berlin is on standard time, one hour ahead, so 17:02 UTC reads 18:02.
    const Timestamp winter(Utc(2007, 3, 5, 17, 2, 44));
    EXPECT_EQ(FormatStoreTime(winter), u"2007-03-05T18:02:44");
}

TEST(DateTimeTest, StoreTimeRoundTripsAcrossTheYear) {
    for (const char* zoneName : {"UTC", "Europe/Berlin", "America/New_York", "Australia/Sydney"}) {
        ScopedTimeZone zone(zoneName);
        // The step of 262871 seconds is three days plus 1 hour 1 minute 11 seconds, so the time of
        // day drifts across the year while the loop stays short.
        for (uint32_t seconds = Utc(2006, 1, 1, 0, 0, 0); seconds < Utc(2007, 1, 1, 0, 0, 0);
             seconds += 86400 * 3 + 3671) {
            Timestamp parsed;
            ASSERT_TRUE(ParseStoreTime(FormatStoreTime(Timestamp(seconds)), parsed));
            const LocalTime local = ToLocalTime(Timestamp(seconds));
            // Within the hour repeated when daylight saving ends a reading names two instants.
            if (local.hour == 2 || local.hour == 1) {
                continue;
            }
            EXPECT_EQ(parsed.GetSeconds(), seconds) << zoneName;
        }
    }
}

TEST(DateTimeTest, StoreTimeRefusesEmptyAndMalformedText) {
    // A failed parse sets the result to zero rather than leaving the earlier value of 5.
    Timestamp result(5);
    EXPECT_FALSE(ParseStoreTime(u"", result));
    EXPECT_EQ(result.GetSeconds(), 0u);
    EXPECT_FALSE(ParseStoreTime(u"2007-03-05", result));
    EXPECT_EQ(result.GetSeconds(), 0u);
}

TEST(DateTimeTest, StoredWallClockMovesWithTheZone) {
    Timestamp inBerlin;
    Timestamp inNewYork;
    {
        ScopedTimeZone zone("Europe/Berlin");
        ASSERT_TRUE(ParseStoreTime(u"2007-03-05T18:02:44", inBerlin));
    }
    {
        ScopedTimeZone zone("America/New_York");
        ASSERT_TRUE(ParseStoreTime(u"2007-03-05T18:02:44", inNewYork));
    }
    // On 5 March 2007 Berlin is UTC+1 and New York UTC-5, so the same wall-clock reading in New
    // York is six hours later.
    EXPECT_EQ(inNewYork.GetSeconds() - inBerlin.GetSeconds(), 6u * 3600);
}

TEST(DateTimeTest, NowCanBeFixed) {
    SetNowForTesting(Timestamp(1055217600));
    EXPECT_EQ(GetNow().GetSeconds(), 1055217600u);
    SetNowForTesting(Timestamp());
    // Setting an empty timestamp turns the fixed value off again, and the real clock is well past
    // 1700000000.
    EXPECT_GT(GetNow().GetSeconds(), 1700000000u);
}

} // namespace
} // namespace quillan
