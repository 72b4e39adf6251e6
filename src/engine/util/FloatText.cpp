#include "engine/util/FloatText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <version>

// libstdc++ 11+ and libc++ 14+ convert floats; libc++ 13 (Debian's emscripten) only integers.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define CARWASH_CHARCONV_FLOATS 1
#else
#define CARWASH_CHARCONV_FLOATS 0
#endif

namespace engine::FloatText {
namespace {

// A positive decimal d1.d2...dn x 10^exponent, n >= 1, d1 != 0, no trailing zero digit.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// mantissa x 10^scale as a Decimal.
Decimal make_decimal(std::uint64_t mantissa, int scale) {
    Decimal d{std::to_string(mantissa), 0};
    d.exponent = scale + static_cast<int>(d.digits.size()) - 1;
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    return d;
}

bool reads_back(std::uint64_t mantissa, int scale, float value) {
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(mantissa), scale);
    return std::strtof(text, nullptr) == value;
}

// The shortest decimal that reads back as `value` (finite, > 0); of several of that length, the
// nearest to `value`. For each length the correctly rounded one is the nearest; only where the
// float's neighbours are unevenly spaced (at a power of two) can a neighbour of it read back
// when it does not.
Decimal shortest_decimal(float value) {
    const long double exact = value;
    for (int precision = 1; precision <= 9; ++precision) {
        char text[48];
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        std::uint64_t mantissa = 0;
        const char* p = text;
        for (; *p != 'e'; ++p) {
            if (*p >= '0' && *p <= '9') {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
            }
        }
        const int scale = std::atoi(p + 1) - (precision - 1);
        // Nine significant digits always read back.
        if (precision == 9 || reads_back(mantissa, scale, value)) {
            return make_decimal(mantissa, scale);
        }
        auto distance = [&](std::uint64_t m) { return std::fabs(static_cast<long double>(m) * std::pow(10.0L, scale) - exact); };
        const bool up = reads_back(mantissa + 1, scale, value);
        const bool down = mantissa > 1 && reads_back(mantissa - 1, scale, value);
        if (up && (!down || distance(mantissa + 1) <= distance(mantissa - 1))) {
            return make_decimal(mantissa + 1, scale);
        }
        if (down) {
            return make_decimal(mantissa - 1, scale);
        }
    }
    return {};
}

std::string scientific_text(const Decimal& d) {
    std::string s(1, d.digits[0]);
    if (d.digits.size() > 1) {
        s += '.';
        s.append(d.digits, 1);
    }
    s += d.exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(d.exponent);
    if (magnitude < 10) {
        s += '0';
    }
    s += std::to_string(magnitude);
    return s;
}

// The fixed notation of `value` (finite, > 0) with the digits of `d`, its shortest decimal. A
// whole number is written with all its digits, as <charconv> does: 123456792, not 123456790
// (the same length; the float is that integer exactly).
std::string fixed_text(const Decimal& d, float value) {
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent >= n - 1) {
        char text[48];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return text;
    }
    if (d.exponent >= 0) {
        const auto whole = static_cast<std::size_t>(d.exponent + 1);
        return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
    }
    return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
}

// The texts of the values that have no digits: infinities, NaNs; empty for the others.
std::string special_text(float value) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    return {};
}

// The sign, then the text of the magnitude: `zero` for a zero, else `write` of its shortest
// decimal.
template <class Write>
std::string signed_text(float value, const char* zero, Write write) {
    if (std::string special = special_text(value); !special.empty()) {
        return special;
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0.0f) {
        return sign + zero;
    }
    return sign + write(shortest_decimal(std::fabs(value)));
}

#if CARWASH_CHARCONV_FLOATS
std::string charconv_text(float value, std::chars_format format, bool plain) {
    char buffer[64];
    auto [end, error] = plain ? std::to_chars(buffer, buffer + sizeof buffer, value)
                              : std::to_chars(buffer, buffer + sizeof buffer, value, format);
    if (error != std::errc()) {
        return {}; // 64 characters hold every float; not reached
    }
    return std::string(buffer, end);
}
#endif

} // namespace

std::string fallback_shortest(float value) {
    return signed_text(value, "0", [value](const Decimal& d) {
        std::string fixed = fixed_text(d, std::fabs(value));
        std::string scientific = scientific_text(d);
        return fixed.size() <= scientific.size() ? fixed : scientific;
    });
}

std::string fallback_shortest_scientific(float value) { return signed_text(value, "0e+00", scientific_text); }

bool fallback_parse(std::string_view text, float& value) {
    // strtof also takes what from_chars does not: leading spaces, a '+', hexadecimal.
    std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    if (at >= text.size() || text[at] == '+' || text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')) {
        return false;
    }
    if (text[at] == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        return false;
    }
    if (text.find('\0') != std::string_view::npos) {
        return false;
    }
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const float read = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) {
        return false;
    }
    if (errno == ERANGE) {
        // Too large, or so small that it came out as zero; a tiny but representable value is kept.
        const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
        const bool zero_text = mantissa.find_first_of("123456789") == std::string_view::npos;
        if (std::isinf(read) || (read == 0.0f && !zero_text)) {
            return false;
        }
    }
    value = read;
    return true;
}

std::string shortest(float value) {
#if CARWASH_CHARCONV_FLOATS
    return charconv_text(value, std::chars_format::general, true);
#else
    return fallback_shortest(value);
#endif
}

std::string shortest_scientific(float value) {
#if CARWASH_CHARCONV_FLOATS
    return charconv_text(value, std::chars_format::scientific, false);
#else
    return fallback_shortest_scientific(value);
#endif
}

bool parse(std::string_view text, float& value) {
#if CARWASH_CHARCONV_FLOATS
    float read = 0.0f;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(text.data(), last, read);
    if (error != std::errc() || end != last) {
        return false;
    }
    value = read;
    return true;
#else
    return fallback_parse(text, value);
#endif
}

} // namespace engine::FloatText
