/*
 * Compares NumberText with the standard floating-point std::to_chars and std::from_chars, for
 * float and double. samples supplies the values, while standardText and standardReadsWhole wrap
 * the standard calls as the reference. Writing is checked in general, scientific and fixed form,
 * with the general text read back through parse. Reading is checked on a table of edge-case texts,
 * including that a refused text leaves the output untouched, and the last test looks at the bare
 * digits and exponent.
 */
#include "engine/core/base/portable/NumberText.h"

#include <gtest/gtest.h>

#include "support/FloatBits.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

using testing_support::fromBits;

// The standard library of the desktop build has the floating-point std::to_chars and std::from_chars;
// NumberText must write and read exactly as they do, so that files written by either build read the
// same in both.
template <class T> std::string standardText(T v, std::chars_format format, bool withFormat) {
    // Long enough for the longest shortest-digits text in fixed form: double's largest value has
    // 309 digits before the point and its smallest needs 324 after it.
    char buffer[512];
    // The overload without a format picks the shorter of fixed and scientific, and fixed on a tie.
    // That is not the same as passing chars_format::general, so format is ignored when withFormat
    // is false.
    const std::to_chars_result r = withFormat ? std::to_chars(buffer, buffer + sizeof buffer, v, format)
                                              : std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// Random bit patterns (every exponent and fraction alike), every power of two (where the rounding
// interval is lopsided), integers, short decimals and the edges of the type.
template <class T> std::vector<T> samples() {
    std::vector<T> values;
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(20270104);
    for (int i = 0; i < 20000; ++i) {
        const T v = fromBits<T>(random());
        // Random bits can also form infinities and NaNs. A NaN never equals itself and would fail
        // the read-back comparison; these values have a test of their own below.
        if (std::isfinite(v)) {
            values.push_back(v);
        }
    }
    // For double this starts at -1021 - 53 = -1074, the exponent of the smallest subnormal, and
    // ends at 1023; for float it runs from -149 to 127.
    for (int e = std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits;
         e < std::numeric_limits<T>::max_exponent; ++e) {
        values.push_back(std::ldexp(T(1), e));
        values.push_back(-std::ldexp(T(1), e));
    }
    for (int i = 0; i < 200; ++i) {
        values.push_back(static_cast<T>(i));
        values.push_back(static_cast<T>(i) / T(10));
        values.push_back(static_cast<T>(i) / T(100) + T(1e-4));
    }
    for (T v :
         {T(0), -T(0), T(1) / 60, T(0.1), T(0.3), T(1e22), T(16777216), T(123456789), T(5e-5),
          std::numeric_limits<T>::max(), std::numeric_limits<T>::lowest(), std::numeric_limits<T>::min(),
          std::numeric_limits<T>::denorm_min(), std::numeric_limits<T>::epsilon()}) {
        values.push_back(v);
    }
    return values;
}

template <class T> void expectSameTextsAsStandard() {
    for (const T v : samples<T>()) {
        // The ASSERTs below leave this helper at the first value that differs, and the trace names
        // that value.
        SCOPED_TRACE(standardText(v, std::chars_format::scientific, true));
        ASSERT_EQ(NumberText::general(v), standardText(v, std::chars_format::general, false));
        ASSERT_EQ(NumberText::scientific(v), standardText(v, std::chars_format::scientific, true));
        ASSERT_EQ(NumberText::fixed(v), standardText(v, std::chars_format::fixed, true));
        T back = 0;
        ASSERT_TRUE(NumberText::parse(NumberText::general(v), back));
        ASSERT_EQ(back, v);
        // -0 and 0 compare equal, so a lost sign on zero would show only here.
        ASSERT_EQ(std::signbit(back), std::signbit(v));
    }
}

TEST(NumberText, WritesDoublesAsTheStandardLibraryDoes) {
    expectSameTextsAsStandard<double>();
}

TEST(NumberText, WritesFloatsAsTheStandardLibraryDoes) {
    expectSameTextsAsStandard<float>();
}

TEST(NumberText, WritesFixedDecimalsAsTheStandardLibraryDoes) {
    std::vector<double> values = samples<double>();
    for (float f : samples<float>()) {
        values.push_back(f);
    }
    // Exact halves: both round them to even.
    for (double v : {0.125, 0.375, 2.5, 3.5, -0.005, 1.005, 1e300}) {
        // To two decimals 0.125 gives 0.12 and 0.375 gives 0.38; to none, 2.5 gives 2 and 3.5
        // gives 4. The double nearest to 1.005 lies slightly below it, so it gives 1.00 rather
        // than 1.01.
        values.push_back(v);
    }
    for (const double v : values) {
        for (int decimals : {0, 2, 6}) {
            char buffer[512];
            const auto r =
                std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
            ASSERT_EQ(NumberText::fixed(v, decimals), std::string(buffer, r.ptr)) << v << " to " << decimals;
        }
    }
}

TEST(NumberText, WritesWhatHasNoDigitsAsTheStandardLibraryDoes) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {inf, -inf, nan, -nan}) {
        EXPECT_EQ(NumberText::general(v), standardText(v, std::chars_format::general, false));
        // standardText takes no number of decimals, which makes no difference here: an infinity or
        // a NaN has no digits to round.
        EXPECT_EQ(NumberText::fixed(v, 2), standardText(v, std::chars_format::fixed, true));
        EXPECT_EQ(NumberText::general(static_cast<float>(v)),
                  standardText(static_cast<float>(v), std::chars_format::general, false));
    }
}

template <class T> bool standardReadsWhole(const std::string& text, T& out) {
    // from_chars stops at the first character it can't use and still reports success, so "12.5.1"
    // would pass as 12.5. Requiring r.ptr to be at the end turns such a partial read into a
    // refusal.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

TEST(NumberText, ReadsAsTheStandardLibraryDoes) {
    // Texts at the edges of the grammar and of the range: overflow, underflow to zero, subnormals,
    // the words, signs, blanks, hex and partial exponents.
    const char* texts[] = {"1e400",
                           "-1e400",
                           "1e-400",
                           "4e-320",
                           "2e-324",
                           "3e-324",
                           "inf",
                           "-inf",
                           "infinity",
                           "INF",
                           "Infinity",
                           "infinit",
                           "nan",
                           "-nan",
                           "nan(123)",
                           "nan(a_1)",
                           "nan(",
                           "nan()",
                           "NaN",
                           "+1",
                           " 1",
                           "1 ",
                           "1.",
                           ".5",
                           ".",
                           "1e",
                           "1e+",
                           "1e-5",
                           "0x1p3",
                           "1e5",
                           "-0",
                           "1E5",
                           "1.5e-5",
                           "3.5e38",
                           "3.4028235e38",
                           "1e-46",
                           "1e-45",
                           "00012",
                           "1_0",
                           "e5",
                           "-",
                           "",
                           "-.5e1",
                           "--1",
                           "1e+0005",
                           "0.000000000000000000000000000001",
                           "12.5.1"};
    for (const std::string text : texts) {
        // None of the texts reads as -7, so finding it afterwards shows that nothing was stored.
        double d = -7;
        double standardD = -7;
        const bool read = standardReadsWhole(text, standardD);
        EXPECT_EQ(NumberText::parse(text, d), read) << "'" << text << "'";
        if (read) {
            EXPECT_TRUE(std::isnan(standardD) ? std::isnan(d) : d == standardD) << "'" << text << "'";
            EXPECT_EQ(std::signbit(d), std::signbit(standardD)) << "'" << text << "'";
        } else {
            // This asks more than from_chars does, which stores 12.5 for "12.5.1" before the
            // wrapper refuses the text.
            EXPECT_EQ(d, -7) << "'" << text << "'";
        }
        // Float draws the line elsewhere: 3.5e38 and 1e-46 are ordinary doubles, but too large and
        // too small for a float.
        float f = -7;
        float standardF = -7;
        const bool readF = standardReadsWhole(text, standardF);
        EXPECT_EQ(NumberText::parse(text, f), readF) << "'" << text << "'";
        if (readF) {
            EXPECT_TRUE(std::isnan(standardF) ? std::isnan(f) : f == standardF) << "'" << text << "'";
        }
    }
}

TEST(NumberText, GivesTheShortestDigitsWithTheExponentOfTheFirst) {
    // -1234.5 is -1.2345 times 10 to the power 3, so the exponent is 3. The digits hold neither
    // point nor sign, and their length comes from count.
    const NumberText::Digits d = NumberText::shortest(-1234.5);
    EXPECT_EQ(std::string(d.digits, static_cast<size_t>(d.count)), "12345");
    EXPECT_EQ(d.exponent, 3);
    EXPECT_TRUE(d.negative);
    // As a float this needs only eight digits, 1.6666668 times 10 to the power -2.
    const NumberText::Digits f = NumberText::shortest(0.016666668f);
    EXPECT_EQ(std::string(f.digits, static_cast<size_t>(f.count)), "16666668");
    EXPECT_EQ(f.exponent, -2);
}

} // namespace
} // namespace engine
