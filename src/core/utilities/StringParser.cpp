/*
 * Formats numbers, times and dates by working on decimal digits or whole milliseconds, so cutting
 * and rounding act on characters and integers and not on binary fractions. Money amounts go
 * through their unsigned magnitude, with the sign put back at the end. Both time functions start
 * from the same clamped millisecond count, which keeps their parts consistent.
 */
#include "core/utilities/StringParser.h"

#include "engine/util/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace Utilities {
namespace {

// The magnitude of a 64-bit value, also for the most negative one.
std::uint64_t Magnitude(std::int64_t value) {
    // Negating in unsigned arithmetic wraps modulo 2^64, so the lowest int64 gives 2^63, where a
    // signed negation would overflow.
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

std::string Digits(std::uint64_t value) {
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error; // 24 characters always hold a 64-bit value
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, end);
}

// "D<width>": at least width digits with leading zeros, a "-" before a negative value.
std::string PaddedInteger(std::int64_t value, std::size_t width) {
    // The width counts digits only: -42 at width 6 gives "-000042".
    std::string digits = Digits(Magnitude(value));
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return value < 0 ? "-" + digits : digits;
}

// In milliseconds this is 10^15, well inside 64 bits, so llround gets a value it can represent.
constexpr double MaxTimeSeconds = 1e12;

std::int64_t TotalMilliseconds(float t) {
    double seconds = static_cast<double>(t);
    // NaN would pass both comparisons below untouched and leave llround without a meaningful
    // result.
    if (std::isnan(seconds)) {
        seconds = 0.0;
    }
    if (seconds > MaxTimeSeconds) {
        seconds = MaxTimeSeconds;
    }
    if (seconds < -MaxTimeSeconds) {
        seconds = -MaxTimeSeconds;
    }
    return std::llround(seconds * 1000.0);
}

} // namespace

std::string StringParser::ShortestFloat(float f) { return engine::FloatText::shortest(f); }

std::string StringParser::GetShortMoney(std::int64_t money) {
    const std::string s = Digits(Magnitude(money));
    const std::string sign = money < 0 ? "-" : "";
    const int length = static_cast<int>(s.size());
    if (length <= 3) {
        return sign + s;
    }
    // w starts at L + 2 and loses 3 per suffix taken until it is at most 5; w - 2 whole digits.
    static constexpr std::string_view Suffixes = "KMBTQX";
    // 12345 has 5 digits, so w goes from 7 to 4 at K, leaving 2 whole digits and one after the
    // point: "12.3K". A 64-bit amount has at most 19 digits, so w runs from 21 down to 3 and stops
    // at X with one whole digit.
    int w = length + 2;
    char suffix = Suffixes[0];
    for (char candidate : Suffixes) {
        suffix = candidate;
        w -= 3;
        if (w <= 5) {
            break;
        }
    }
    const int whole = w - 2;
    std::string result = sign + s.substr(0, static_cast<std::size_t>(whole));
    if (whole < 3) {
        result += '.';
        result += s.substr(static_cast<std::size_t>(whole), static_cast<std::size_t>(3 - whole));
    }
    result += suffix;
    return result;
}

std::string StringParser::GetMoneyStringFormat(std::int64_t money) {
    const std::string digits = Digits(Magnitude(money));
    std::string result;
    result.reserve(digits.size() + digits.size() / 3 + 1);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes in when the number of digits still to come is a multiple of three; i > 0
        // keeps one from leading 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            result += ' ';
        }
        result += digits[i];
    }
    return money < 0 ? "-" + result : result;
}

std::string StringParser::GetFloatFormat(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // Shortest digits d1 d2 ... with the point after pointPos digits.
    const std::string scientific = engine::FloatText::shortest_scientific(std::fabs(value));
    std::string_view text(scientific);
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            digits += c;
        }
    }
    int pointPos = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    // 0.25 arrives as digits 25 with pointPos 0 and becomes 025 with the point after the first
    // digit, so there is a whole part to cut below.
    if (pointPos <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - pointPos), '0');
        pointPos = 1;
    }
    if (static_cast<int>(digits.size()) < pointPos) {
        digits.append(static_cast<std::size_t>(pointPos) - digits.size(), '0');
    }
    constexpr int Decimals = 1;
    const std::size_t keep = static_cast<std::size_t>(pointPos + Decimals);
    bool roundUp = false;
    if (digits.size() > keep) {
        // The first dropped digit settles the rounding, so it is read before the cut.
        roundUp = digits[keep] >= '5';
        digits.resize(keep);
    } else {
        digits.append(keep - digits.size(), '0');
    }
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
            if (i == 0) {
                // The carry ran past the front: 9.96 is kept as 99, turns into 00 and then 100,
                // and the point moves right to give "10.0".
                digits.insert(0, 1, '1');
                ++pointPos;
            }
        }
    }
    std::string whole = digits.substr(0, static_cast<std::size_t>(pointPos));
    const std::size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    std::string result = whole + "." + digits.substr(static_cast<std::size_t>(pointPos));
    // A value such as -0.04 shows as "0.0", without a minus.
    const bool zero = result.find_first_not_of("0.") == std::string::npos;
    return value < 0 && !zero ? "-" + result : result;
}

std::string StringParser::GetOdometerStringFormat(std::int64_t curValue) { return PaddedInteger(curValue, 6); }

void StringParser::GetTime(float t, int& hours, int& minutes, int& seconds) {
    const std::int64_t ms = TotalMilliseconds(t);
    // Truncating divisions peel off the units: 3725 s gives 1, 2 and 5. Whole days drop out, so 25
    // hours reads as 1.
    hours = static_cast<int>((ms / 3600000) % 24);
    minutes = static_cast<int>((ms / 60000) % 60);
    seconds = static_cast<int>((ms / 1000) % 60);
}

std::string StringParser::GetTimeString(float t, bool isNeedMilli) {
    const std::int64_t ms = TotalMilliseconds(t);
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    GetTime(t, hours, minutes, seconds);
    if (hours != 0) {
        return std::to_string(hours) + "h " + PaddedInteger(minutes, 2) + "m " + PaddedInteger(seconds, 2) + "s";
    }
    const double totalSeconds = static_cast<double>(ms) / 1000.0;
    // The whole span is tested, not the seconds part, so exactly 24 hours, whose parts are all 0,
    // still takes the minutes and seconds form.
    if (!isNeedMilli || totalSeconds > 10.0) {
        return PaddedInteger(minutes, 2) + ":" + PaddedInteger(seconds, 2);
    }
    const int hundredths = static_cast<int>((ms % 1000) / 10);
    return PaddedInteger(seconds, 2) + ":" + PaddedInteger(hundredths, 2);
}

std::string StringParser::GetPercentString(int maxLenght, float f) {
    std::string text = ShortestFloat(f);
    const std::size_t limit = maxLenght < 0 ? 0 : static_cast<std::size_t>(maxLenght);
    // The text is cut, not rounded: at length 3, 99.9 becomes "99." and then "99", and does not
    // show 100 early.
    if (text.size() > limit) {
        text.resize(limit);
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

std::string StringParser::GetPercentString(float f) { return GetPercentString(3, f); }

std::string StringParser::GetDate(const std::chrono::year_month_day& newDate) {
    const unsigned month = static_cast<unsigned>(newDate.month());
    const unsigned day = static_cast<unsigned>(newDate.day());
    const int year = static_cast<int>(newDate.year());
    return std::to_string(month) + "/" + std::to_string(day) + "/" + PaddedInteger(year, 4);
}

std::string StringParser::GetDate(std::chrono::sys_seconds newDate) {
    // Floor, unlike a truncating cast, also puts times before 1970 on the right day.
    return GetDate(std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(newDate)));
}

std::string StringParser::FillPlaceholder(std::string_view text, std::string_view value) {
    constexpr std::string_view kPlaceholder = "{0}";
    std::string out;
    out.reserve(text.size() + value.size());
    std::size_t at = 0;
    for (;;) {
        auto found = text.find(kPlaceholder, at);
        if (found == std::string_view::npos) {
            out.append(text.substr(at));
            return out;
        }
        out.append(text.substr(at, found - at));
        out.append(value);
        // The search resumes after the placeholder and value itself is not scanned, so a "{0}"
        // inside value stays as text and the loop ends.
        at = found + kPlaceholder.size();
    }
}

} // namespace Utilities
