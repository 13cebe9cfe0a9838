/*
 * Checks the writers for JSON strings, numbers and dates against fixed tables and, for floating
 * point, against random values as well. The writers append to a string owned by the caller; the
 * table tests start from an empty one, and the last test chains the calls on one string. The
 * tables pin the layout at the points where it switches form. The random test passes finite values
 * to expectRoundTrip, which reads the text back and works out the digit count and exponent again
 * through the C library.
 */
#include "game/Kernel/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>

#include <gtest/gtest.h>

#include "support/NonFinite.h"

using Kernel::JsonText;

namespace {

// Picks the writer by type at compile time. Sending a float through appendDouble would widen it
// first, and 0.1f would then print as 0.10000000149011612.
template <typename T> std::string realText(T v) {
    std::string out;
    if constexpr (std::is_same_v<T, float>) {
        JsonText::appendFloat(out, v);
    } else {
        JsonText::appendDouble(out, v);
    }
    return out;
}

} // namespace

// Quote, backslash and control characters below 0x20 are escaped, with short forms for \b \t \n \f
// \r and four uppercase hex digits for the others. A slash, 0x7F and UTF-8 bytes pass through
// unchanged.
TEST(JsonText, StringEscaping) {
    // input, expected output including the quotes
    const struct {
        // A view carries its own length, which the row with a single zero byte relies on: built
        // from the bare literal it would be empty.
        std::string_view in;
        std::string_view out;
    } cases[] = {
        {"", R"("")"},
        {"plain text 123", R"("plain text 123")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\dir\\", R"("C:\\dir\\")"},
        {"/", R"("/")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string_view("\0", 1), R"("\u0000")"},
        {"\x01\x0B\x0E\x1B\x1F", R"("\u0001\u000B\u000E\u001B\u001F")"},
        {" ~\x7F", "\" ~\x7F\""},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
        {"a\"\\\x0B\xC3\xA9z", R"("a\"\\\u000B)"
                               "\xC3\xA9"
                               R"(z")"},
    };
    for (const auto& c : cases) {
        std::string out;
        JsonText::appendString(out, c.in);
        EXPECT_EQ(out, c.out) << "input bytes: " << c.in.size();
    }
}

// The upper switch depends on the digit count too. 1e14 has exponent 14, below 15, and is written
// out; 1e15 becomes 1E+15. 1234567890123456.8 also has exponent 15 but needs 17 digits, so it
// stays positional, while 123456789012345678 reaches exponent 17 and switches.
TEST(JsonText, DoubleLayout) {
    // value, expected text
    const struct {
        // At the small end 0.0001 has exponent -4 and stays positional, while 0.000099 has -5 and
        // becomes 9.9E-05.
        double v;
        // Zero keeps its minus sign but NaN loses it. Exponents are padded to two digits, as in
        // 1E-05, and grow to three where needed, as in 5E-324.
        std::string_view text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {3.0, "3"},
        {100.0, "100"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {-2.25, "-2.25"},
        {123.5, "123.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.000099, "9.9E-05"},
        {1e-5, "1E-05"},
        {-1e-5, "-1E-05"},
        {1.5e-7, "1.5E-07"},
        {1e14, "100000000000000"},
        {999999999999999.0, "999999999999999"},
        {123456789012345.6, "123456789012345.6"},
        {1e15, "1E+15"},
        // More shortest digits than the precision keep a larger number positional.
        {1234567890123456.8, "1234567890123456.8"},
        {12345678901234567.0, "12345678901234568"},
        {123456789012345678.0, "1.2345678901234568E+17"},
        {1.5e15, "1.5E+15"},
        {1e20, "1E+20"},
        {123456789012345680000.0, "1.2345678901234568E+20"},
        {1.5e100, "1.5E+100"},
        {1e300, "1E+300"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {std::numeric_limits<double>::min(), "2.2250738585072014E-308"},
        {std::numeric_limits<double>::denorm_min(), "5E-324"},
        {kNaN, "NaN"},
        {-kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(realText(c.v), c.text);
    }
}

// The same rule with a precision of 7. 1e7f has one digit and exponent 7, so it switches; 16777216
// has the same exponent but needs 8 digits and stays positional; 123456792 shortens to 8 digits
// with exponent 8 and switches.
TEST(JsonText, FloatLayout) {
    // value, expected text
    const struct {
        float v;
        std::string_view text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {100.0f, "100"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.0f / 3.0f, "0.33333334"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {1e7f, "1E+07"},
        {16777216.0f, "16777216"},
        {12345678.0f, "12345678"},
        {123456792.0f, "1.2345679E+08"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {kNaNF, "NaN"},
        {kInfF, "Infinity"},
        {-kInfF, "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(realText(c.v), c.text);
    }
}

namespace {

// Fewest significant digits with which a correctly rounded decimal reads back as `v`; found by trying
// each precision in turn, independently of the writer.
template <typename T> int fewestRoundTripDigits(T v) {
    // Needs no upper bound for finite input, because 9 significant digits always bring a float
    // back and 17 a double. NaN never equals itself and would loop forever, so callers must filter
    // it out.
    for (int digits = 1;; ++digits) {
        char buf[64];
        // The precision of %e counts digits after the point, hence digits - 1. Widening a float to
        // double is exact and does not disturb the result.
        const int n = std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
        // Starts at zero because from_chars leaves its target alone when the number is out of
        // range. The largest double rounds to 2e+308 at one digit; back then stays 0 and the loop
        // goes on.
        T back{};
        std::from_chars(buf, buf + n, back);
        if (back == v) {
            return digits;
        }
    }
}

// Checks the text's shape, reads it back and compares bit for bit.
// Exponent form exactly when the decimal exponent of the shortest digits reaches the larger of the
// type's precision and the digit count, or falls below -4.
template <typename T> void expectRoundTrip(T v, int precision) {
    const std::string text = realText(v);
    SCOPED_TRACE(text);

    T back{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(ec, std::errc());
    // from_chars stops at the first character it cannot use, so success alone would not rule out
    // stray text at the end.
    ASSERT_EQ(end, text.data() + text.size());
    // Compares bits because -0 == 0 would hide a lost sign.
    ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0);

    const size_t e = text.find('E');
    // The comparison with '-' yields 0 or 1 and so skips the sign. Without an 'E', e is npos and
    // substr limits the length to the rest of the text.
    const std::string_view mantissa = std::string_view(text).substr(text[0] == '-', e - (text[0] == '-'));
    const int digits = fewestRoundTripDigits(v);
    char shortest[64];
    std::snprintf(shortest, sizeof shortest, "%.*e", digits - 1, static_cast<double>(v));
    // The exponent is taken after rounding to the shortest digits, so a carry into the next power
    // of ten is already included.
    const int exponent = std::atoi(std::strchr(shortest, 'e') + 1);
    const bool exponentForm = exponent >= std::max(precision, digits) || exponent < -4;
    EXPECT_EQ(e != std::string::npos, v != 0 && exponentForm);
    if (e != std::string::npos) {
        // d[.ddd]E±dd
        EXPECT_TRUE(mantissa.size() == 1 || (mantissa.size() > 2 && mantissa[1] == '.'));
        EXPECT_NE(mantissa[0], '0');
        EXPECT_TRUE(text[e + 1] == '+' || text[e + 1] == '-');
        // Counts the digits after 'E' and its sign: for 1E+15 that is 5 - 1 - 2 = 2.
        EXPECT_GE(text.size() - e - 2, 2u);
    }
    if (mantissa.find('.') != std::string_view::npos) {
        EXPECT_NE(mantissa.back(), '0');
    }

    std::string significant;
    for (const char c : mantissa) {
        // Drops the point and leading zeros, so 0.00012345 leaves 12345. The loop below removes
        // trailing zeros, which in a positional number like 100 only hold the place.
        if (c != '.' && !(significant.empty() && c == '0')) {
            significant += c;
        }
    }
    while (significant.size() > 1 && significant.back() == '0') {
        significant.pop_back();
    }
    EXPECT_LE(static_cast<int>(significant.size()), fewestRoundTripDigits(v));
}

} // namespace

TEST(JsonText, RandomValuesRoundTripExactlyWithShortestDigits) {
    // The fixed seed gives the same generator sequence on every run.
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> decade(-8.0, 18.0);
    for (int i = 0; i < 20000; ++i) {
        // Raw bit patterns cover every exponent; scaled values cover the positional range.
        double d = 0;
        if (i % 2 == 0) {
            const uint64_t bits = rng();
            std::memcpy(&d, &bits, sizeof d);
        } else {
            // Shifting by 11 keeps 53 bits, and dividing by 2^53 gives a value from 0 up to but
            // not including 1, which is then scaled by a random power of ten.
            d = static_cast<double>(rng() >> 11) / 9007199254740992.0 * std::pow(10.0, decade(rng));
        }
        // Raw bits can form NaN or infinity, which the round-trip check cannot handle.
        if (std::isfinite(d)) {
            expectRoundTrip(d, 15);
        }

        float f = 0;
        if (i % 2 == 0) {
            const auto bits = static_cast<uint32_t>(rng());
            std::memcpy(&f, &bits, sizeof f);
        } else {
            // Dividing by 1e8 brings the scaled values below about 1e10, around the range where
            // float changes its layout.
            f = static_cast<float>(d / 1e8);
        }
        if (std::isfinite(f)) {
            expectRoundTrip(f, 7);
        }
        // A failed ASSERT in the helper leaves only the helper, so the loop has to stop itself.
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST(JsonText, Integers) {
    // value, expected text
    const struct {
        int64_t v;
        std::string_view text;
    } signedCases[] = {
        {0, "0"},
        {42, "42"},
        {-1, "-1"},
        {std::numeric_limits<int64_t>::max(), "9223372036854775807"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
    };
    for (const auto& c : signedCases) {
        std::string out;
        JsonText::appendInt(out, c.v);
        EXPECT_EQ(out, c.text);
    }

    const struct {
        uint64_t v;
        std::string_view text;
    } unsignedCases[] = {
        {0, "0"},
        {7, "7"},
        {std::numeric_limits<uint64_t>::max(), "18446744073709551615"},
    };
    for (const auto& c : unsignedCases) {
        std::string out;
        JsonText::appendUInt(out, c.v);
        EXPECT_EQ(out, c.text);
    }
}

// Here the slashes are escaped as part of the date form, unlike in appendString, and a time before
// 1970 keeps its minus sign.
TEST(JsonText, DateText) {
    // milliseconds, expected text
    const struct {
        int64_t ms;
        std::string_view text;
    } cases[] = {
        {0, R"("\/Date(0)\/")"},
        {1234, R"("\/Date(1234)\/")"},
        {-62135596800000, R"("\/Date(-62135596800000)\/")"},
    };
    for (const auto& c : cases) {
        std::string out;
        JsonText::appendDate(out, c.ms);
        EXPECT_EQ(out, c.text);
    }
}

// 10000 ticks make a millisecond, and the remainder is dropped toward zero: 19999 ticks before the
// epoch give -1, not -2. The smallest int64 also needs care, as subtracting the epoch from it
// directly would overflow although the result in milliseconds fits.
TEST(JsonText, TicksToUnixMillisecondsTruncateTowardZero) {
    constexpr int64_t epoch = 621355968000000000;
    // ticks, expected milliseconds
    const struct {
        int64_t ticks;
        int64_t ms;
    } cases[] = {
        {epoch, 0},
        {epoch + 9999, 0},
        {epoch + 10000, 1},
        {epoch + 1234 * 10000 + 5678, 1234},
        {epoch - 1, 0},
        {epoch - 9999, 0},
        {epoch - 10000, -1},
        {epoch - 10001, -1},
        {epoch - 19999, -1},
        {0, -62135596800000},
        {1, -62135596799999},
        {3155378975999999999, 253402300799999}, // 9999-12-31 23:59:59.9999999
        {std::numeric_limits<int64_t>::max(), 860201606885477},
        {std::numeric_limits<int64_t>::min(), -984472800485477},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JsonText::unixMillisecondsFromTicks(c.ticks), c.ms) << "ticks " << c.ticks;
    }
}

// A writer that cleared or assigned its target instead of appending would lose the opening bracket
// and everything written before it.
TEST(JsonText, AppendsAfterExistingText) {
    std::string out = "[";
    JsonText::appendString(out, "a");
    out += ',';
    JsonText::appendDouble(out, 1e20);
    out += ',';
    JsonText::appendFloat(out, 0.1f);
    out += ',';
    JsonText::appendInt(out, -5);
    out += ',';
    JsonText::appendUInt(out, 5);
    out += ',';
    JsonText::appendDate(out, 9);
    out += ']';
    EXPECT_EQ(out, R"(["a",1E+20,0.1,-5,5,"\/Date(9)\/"])");
}
