/*
 * Holds the float writer and reader of FloatText against the standard library, which serves as the
 * reference at run time. The writing tests run one shared list of awkward and random floats
 * through the fallbacks and through to_chars; the round trip sends the same list through shortest
 * and parse. The reading test goes the other way, giving fixed and random texts to fallback_parse
 * and from_chars and asking for the same verdict and the same bits.
 */
#include "engine/util/FloatText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

// The browser build writes and reads the save's floats with the C-library fallbacks; they must
// give <charconv>'s texts exactly, or a save would read back differently there.

namespace {

namespace FloatText = engine::FloatText;

// Without a format, to_chars takes the shorter of the fixed and scientific forms, and fixed on a
// tie: 10000 stays as it is, 100000 becomes 1e+05. It writes no terminating zero, so the string is
// built from the two pointers.
std::string charconv(float f) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, f);
    EXPECT_EQ(error, std::errc());
    return std::string(buffer, end);
}

std::string charconv_scientific(float f) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::scientific);
    EXPECT_EQ(error, std::errc());
    return std::string(buffer, end);
}

// Floats where shortest texts are hard: powers of two (unevenly spaced neighbours), the ends
// of the range, subnormals, integers around 2^24, and values the game stores.
std::vector<float> hard_floats() {
    std::vector<float> values = {0.0f, -0.0f, 0.1f, 0.2f, 0.3f, 1.0f / 3.0f, 0.5f, 1.0f, 1.5f, 2.0f, 10.0f, 100.0f,
                                 1e7f, 1e8f, 1e10f, 1.5e-7f, 123456792.0f, 16777216.0f, 16777217.0f,
                                 3.4028235e38f, 1.17549435e-38f, 1.4e-45f, 9.9999994e-39f, 0.001f, 1e-5f,
                                 1e-4f, 65536.0f, 0.75f, 2.5f, 33.3f, 1e15f, 1e16f, 123456.7f, 1234567.0f,
                                 12345678.0f, 8.589973e9f, 2.0e-45f};
    // From the smallest subnormal, 2^-149, to the largest finite power of two. The gap below a
    // power is half the gap above: 2^24 has the neighbours 16777215 and 16777218.
    for (int e = -149; e <= 127; ++e) {
        const float p = std::ldexp(1.0f, e);
        values.push_back(p);
        values.push_back(std::nextafter(p, 0.0f));
        values.push_back(std::nextafter(p, std::numeric_limits<float>::infinity()));
    }
    // 1e38 is the last power of ten a float can hold; at the low end 1e-45 rounds to the smallest
    // subnormal.
    for (int e = -45; e <= 38; ++e) {
        const float p = std::pow(10.0f, static_cast<float>(e));
        values.push_back(p);
        values.push_back(std::nextafter(p, 0.0f));
        values.push_back(std::nextafter(p, std::numeric_limits<float>::infinity()));
    }
    // Taken before the loop, which appends to the same vector and would never end against a
    // growing size.
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i) {
        values.push_back(-values[i]);
    }
    std::mt19937 random(20240517u);
    for (int i = 0; i < 12000; ++i) {
        // Random bits spread evenly over signs and exponents; about 1 in 256 is an infinity or a
        // NaN and is dropped below.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(f)) {
            values.push_back(f);
        }
    }
    for (int i = 0; i < 4000; ++i) {
        values.push_back(std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(random));
    }
    return values;
}

} // namespace

TEST(FloatText, FallbackWritesWhatCharconvWrites) {
    int wrong = 0;
    for (float f : hard_floats()) {
        const std::string plain = FloatText::fallback_shortest(f);
        const std::string scientific = FloatText::fallback_shortest_scientific(f);
        if (plain != charconv(f) || scientific != charconv_scientific(f)) {
            ADD_FAILURE() << "bits " << std::bit_cast<std::uint32_t>(f) << ": fallback " << plain << " / " << scientific
                          << ", charconv " << charconv(f) << " / " << charconv_scientific(f);
            // Stops at the tenth mismatch, so that a broken fallback does not flood the log with
            // thousands of lines.
            if (++wrong == 10) {
                return;
            }
        }
    }
}

// hard_floats holds finite values only, so infinities and NaNs are checked here.
TEST(FloatText, FallbackWritesTheTextsOfValuesWithoutDigits) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float f : {inf, -inf, nan, -nan}) {
        EXPECT_EQ(FloatText::fallback_shortest(f), charconv(f));
        EXPECT_EQ(FloatText::fallback_shortest_scientific(f), charconv_scientific(f));
    }
}

TEST(FloatText, ShortestTextsReadBackAsTheSameFloat) {
    for (float f : hard_floats()) {
        float back = 0.0f;
        ASSERT_TRUE(FloatText::parse(FloatText::shortest(f), back)) << FloatText::shortest(f);
        // Bits are compared because 0.0f == -0.0f would hide a lost sign.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(f)) << FloatText::shortest(f);
    }
}

TEST(FloatText, FallbackReadsWhatCharconvReads) {
    // Texts of every kind: ordinary, exact halfway points between floats (nearest even wins),
    // beyond the range, underflow, subnormals, and text that is not a whole number.
    std::vector<std::string> texts = {
        "0", "-0", "1", "0.1", "1e10", "1E10", "1.5e-7", ".5", "5.", "-2.25", "3.4028235e38", "3.4028236e38",
        "3.5e38", "1e39", "-1e39", "1e-45", "1.4e-45", "7e-46", "1e-46", "1e-50", "0e-50", "0.000e99",
        "16777217", "16777219", "0.30000001192092896", "1.00000005960464477539062", "1.000000059604644775390625",
        "1.0000000596046447753906251", "inf", "-inf", "infinity", "nan", "", "-", "+1", " 1", "1 ", "0x10",
        "-0x1p3", "1e", "1e+", "1.2.3", "12abc", "e5", ".", "-.", "1e-400", "1e400", "0.0000001",
        "123456789012345678901234567890", "9999999999999999999999999999999999999999"};
    std::mt19937 random(7u);
    for (int i = 0; i < 20000; ++i) {
        char buffer[64];
        // From 2^-160 to just under 2^141, past both ends of the float range, so some texts
        // underflow and others overflow.
        const double d = std::ldexp(std::uniform_real_distribution<double>(1.0, 2.0)(random),
                                    std::uniform_int_distribution<int>(-160, 140)(random));
        std::snprintf(buffer, sizeof buffer, "%.*g", std::uniform_int_distribution<int>(1, 17)(random), d);
        texts.emplace_back(buffer);
    }
    for (const std::string& text : texts) {
        float expected = -12345.0f;
        const char* last = text.data() + text.size();
        auto [end, error] = std::from_chars(text.data(), last, expected);
        // from_chars accepts a leading number and stops, as at the a of "12abc"; the fallback must
        // take the whole text, so the end has to match too.
        const bool expected_ok = error == std::errc() && end == last;
        float read = -12345.0f;
        const bool ok = FloatText::fallback_parse(text, read);
        ASSERT_EQ(ok, expected_ok) << "'" << text << "'";
        // NaNs need only be accepted by both; their bits are not compared.
        if (ok && !std::isnan(expected)) {
            // 16777219 lies midway between 16777218 and 16777220 and must give 16777220, whose
            // last mantissa bit is even.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(expected)) << "'" << text << "'";
        }
        if (!ok) {
            ASSERT_EQ(read, -12345.0f) << "a refused text leaves the value alone: '" << text << "'";
        }
    }
}
