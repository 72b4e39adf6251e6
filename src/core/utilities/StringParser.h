#pragma once
// StringParser: the text forms of money, times, percentages and dates shown on screen, and the
// short money form of every money counter and price label (GetShortMoney).
//
// The texts are independent of the process's C++ locale: the decimal point is always "." and
// digits are ASCII. Where a form follows the device's culture, the desktop's culture is
// English (United States): that is what these forms give.

#include <chrono>
#include <cstdint>
#include <string>

namespace Utilities {

class StringParser {
public:
    // The short money form: up to three digits as they are (0 to 999); from four digits on,
    // exactly three significant digits, cut off and not rounded, then a suffix: K for 4 to 6
    // digits, M for 7 to 9, B for 10 to 12, T for 13 to 15, and then Q (16 to 18) and X (19,
    // the most a 64-bit amount has). A point follows a whole part of one or two digits:
    // 1999 -> "1.99K", 12345 -> "12.3K", 123456 -> "123K", 2147483646 -> "2.14B".
    // A negative amount is the form of its size with a leading "-".
    [[nodiscard]] static std::string GetShortMoney(std::int64_t money);

    // Digits grouped by three from the right with single spaces: 1234567 -> "1 234 567", 0 -> "0".
    [[nodiscard]] static std::string GetMoneyStringFormat(std::int64_t money);

    // One decimal place, "2.5" for 2.46; the value's shortest decimal text is rounded, halves
    // away from zero (0.25 -> "0.3"). "NaN", "Infinity" and "-Infinity" for those values.
    [[nodiscard]] static std::string GetFloatFormat(float value);

    // At least six digits with leading zeros: 42 -> "000042".
    [[nodiscard]] static std::string GetOdometerStringFormat(std::int64_t curValue);

    // t seconds as a time span (rounded to the millisecond; whole days are not shown):
    // "1h 02m 05s" when the hours part is not 0; otherwise "01:05" (minutes:seconds), or, when
    // isNeedMilli and the whole span is at most 10 s, "05:25" (seconds:hundredths).
    // A t that is not a number counts as 0; a huge one is capped at 10^12 s.
    [[nodiscard]] static std::string GetTimeString(float t, bool isNeedMilli);

    // The hours (0 to 23), minutes and seconds parts of the same span.
    static void GetTime(float t, int& hours, int& minutes, int& seconds);

    // The shortest text of f that reads back as f, cut to at most maxLenght characters, with a
    // "." left at the end removed: 12.5 -> "12" with the default of 3. A negative length is 0.
    [[nodiscard]] static std::string GetPercentString(int maxLenght, float f);
    [[nodiscard]] static std::string GetPercentString(float f);

    // The date in the English short date form, month/day/year: "3/7/2024".
    [[nodiscard]] static std::string GetDate(const std::chrono::year_month_day& newDate);
    // The date part of a point in time; the caller converts it to local time first if it wants.
    [[nodiscard]] static std::string GetDate(std::chrono::sys_seconds newDate);

    // The shortest decimal text of f that reads back as exactly f ("0.1", "33.333332", "1e-07").
    [[nodiscard]] static std::string ShortestFloat(float f);
};

} // namespace Utilities
