/*
 * Compares the exact text made from amounts, odometer readings, times, percentages, dates and
 * floats. Short money and percentages are cut, never rounded up, while the one-decimal format
 * rounds; times are first rounded to the millisecond and then cut to the unit shown. The tables
 * hold the values where the layout changes, along with negative, extreme and non-finite input.
 */
#include "core/utilities/StringParser.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

using Utilities::StringParser;

TEST(StringParserShortMoney, ThreeSignificantDigitsCutNotRounded) {
    struct Case {
        std::int64_t money;
        const char* text;
    };
    // Below 1000 the number is shown whole. Above that it is scaled and cut to three digits: 12345
    // is 12.345 thousand, hence "12.3K", and 1999 stays "1.99K". Cutting also keeps 999999 at
    // "999K" instead of spilling into the next unit. The smallest int64 has no positive
    // counterpart in the type, so a plain sign flip would overflow.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1.00K"},
        {1999, "1.99K"},
        {12345, "12.3K"},
        {99999, "99.9K"},
        {100000, "100K"},
        {123456, "123K"},
        {999999, "999K"},
        {1000000, "1.00M"},
        {1234567, "1.23M"},
        {2147483646, "2.14B"},
        {999999999999, "999B"},
        {1000000000000, "1.00T"},
        {999999999999999, "999T"},
        {1000000000000000, "1.00Q"},
        {std::numeric_limits<std::int64_t>::max(), "9.22X"},
        {-1234, "-1.23K"},
        {-5, "-5"},
        {std::numeric_limits<std::int64_t>::min(), "-9.22X"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringParser::GetShortMoney(c.money), c.text) << c.money;
    }
}

TEST(StringParserMoney, DigitsGroupedByThreeWithSpaces) {
    struct Case {
        std::int64_t money;
        const char* text;
    };
    // Groups are counted from the right, and the minus sign takes no part in them.
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1234, "1 234"},
        {100000, "100 000"},
        {1234567, "1 234 567"},
        {-1234, "-1 234"},
        {std::numeric_limits<std::int64_t>::max(), "9 223 372 036 854 775 807"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringParser::GetMoneyStringFormat(c.money), c.text) << c.money;
    }
}

TEST(StringParserOdometer, AtLeastSixDigits) {
    EXPECT_EQ(StringParser::GetOdometerStringFormat(0), "000000");
    EXPECT_EQ(StringParser::GetOdometerStringFormat(42), "000042");
    // Six is a minimum width: longer readings keep all their digits, and the minus sign below is
    // not counted among the six.
    EXPECT_EQ(StringParser::GetOdometerStringFormat(1234567), "1234567");
    EXPECT_EQ(StringParser::GetOdometerStringFormat(-42), "-000042");
}

TEST(StringParserFloat, OneDecimalPlaceWithAPoint) {
    struct Case {
        float value;
        const char* text;
    };
    // Halves go away from zero: 0.25 gives "0.3" and -2.25 gives "-2.3". The float nearest 1.05
    // lies slightly below it and must still give "1.1", so rounding the exact binary value would
    // fail. A negative value that rounds to zero loses its sign.
    const Case cases[] = {
        {0.0f, "0.0"},   {2.46f, "2.5"},   {0.25f, "0.3"},    {1.05f, "1.1"}, {9.96f, "10.0"},
        {-2.25f, "-2.3"}, {-0.04f, "0.0"}, {12345.67f, "12345.7"}, {1e-7f, "0.0"}, {3.0f, "3.0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringParser::GetFloatFormat(c.value), c.text) << c.value;
    }
}

TEST(StringParserTime, HoursMinutesSecondsOrHundredths) {
    struct Case {
        float seconds;
        bool milli;
        const char* text;
    };
    // Whole days are taken off first: 90000 - 86400 leaves 3600 s, one hour, and 86405 leaves 5 s.
    // An hour part that is not zero selects the long form. Otherwise the same two-field layout
    // holds minutes and seconds, or seconds and hundredths when milli is set and the time is at
    // most 10 s. Hundredths are cut: 0.999 s gives 99.
    const Case cases[] = {
        {3725.0f, false, "1h 02m 05s"},
        {65.0f, false, "01:05"},
        {5.25f, true, "05:25"},       // 5 s and 25 hundredths
        {65.0f, true, "01:05"},       // past 10 s: no hundredths
        {10.0f, true, "10:00"},       // exactly 10 s still shows hundredths
        {10.5f, true, "00:10"},
        {0.999f, true, "00:99"},
        {59.9996f, false, "01:00"},   // rounded to the millisecond first
        {90000.0f, false, "1h 00m 00s"}, // a day and an hour: days are not shown
        {86405.0f, false, "00:05"},
        {0.0f, false, "00:00"},
        {std::numeric_limits<float>::quiet_NaN(), false, "00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringParser::GetTimeString(c.seconds, c.milli), c.text) << c.seconds;
    }
    // Huge values are capped rather than overflowing.
    EXPECT_FALSE(StringParser::GetTimeString(std::numeric_limits<float>::max(), false).empty());
}

TEST(StringParserTime, ComponentsOfTheSpan) {
    // Starting from -1 exposes an output that is never written, which 0 could hide.
    int h = -1, m = -1, s = -1;
    StringParser::GetTime(3725.0f, h, m, s);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(s, 5);
    // 90061 = 86400 + 3600 + 60 + 1; the day is dropped here too.
    StringParser::GetTime(90061.0f, h, m, s);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(s, 1);
}

TEST(StringParserPercent, CutToLengthWithoutADanglingPoint) {
    struct Case {
        int length;
        float value;
        const char* text;
    };
    // The length counts characters, the point included. 12.5 cut to three is "12.", and the point
    // at the end is then removed; 33.333332 cut to four is "33.3". A length of zero or less gives
    // an empty text.
    const Case cases[] = {
        {3, 12.5f, "12"},  {3, 100.0f, "100"}, {3, 5.0f, "5"},   {3, 1.5f, "1.5"},
        {4, 33.333332f, "33.3"}, {9, 33.333332f, "33.333332"}, {0, 50.0f, ""}, {-2, 50.0f, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringParser::GetPercentString(c.length, c.value), c.text) << c.value;
    }
    // The form without a length agrees with length 3 above.
    EXPECT_EQ(StringParser::GetPercentString(12.5f), "12");
}

TEST(StringParserDate, EnglishShortDate) {
    using namespace std::chrono;
    EXPECT_EQ(StringParser::GetDate(year_month_day(year(2024), month(3), day(7))), "3/7/2024");
    EXPECT_EQ(StringParser::GetDate(year_month_day(year(2023), month(12), day(31))), "12/31/2023");
    // sys_seconds counts from the start of 1970 in UTC. 86399 is the last second of that first
    // day, so the time of day must not move the date.
    EXPECT_EQ(StringParser::GetDate(sys_seconds(seconds(0))), "1/1/1970");
    EXPECT_EQ(StringParser::GetDate(sys_seconds(seconds(86399))), "1/1/1970");
}

TEST(StringParserShortestFloat, ReadsBackExactly) {
    // 0.1f is not exactly 0.1, but "0.1" is the shortest text that reads back as the same float.
    EXPECT_EQ(StringParser::ShortestFloat(0.1f), "0.1");
    EXPECT_EQ(StringParser::ShortestFloat(33.333332f), "33.333332");
    EXPECT_EQ(StringParser::ShortestFloat(1e-7f), "1e-07");
    EXPECT_EQ(StringParser::ShortestFloat(1.0f), "1");
}
