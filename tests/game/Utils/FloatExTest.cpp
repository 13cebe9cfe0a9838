/*
 * Pins down the float helpers at the values where a small change in their arithmetic would show:
 * range bounds, halfway cases, reversed ranges, NaN and infinity. Most tests walk a table of
 * inputs with the expected result. Comparison is exact for rounding, while the remapping tests
 * allow the few units in the last place that EXPECT_FLOAT_EQ accepts.
 */
#include "game/Utils/FloatEx.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "support/NonFinite.h"

namespace {

using Utils::FloatEx;

TEST(UtilsFloatEx, InRangeIncludesBothBounds) {
    EXPECT_TRUE(FloatEx::InRange(1.0f, 1.0f, 3.0f));
    EXPECT_TRUE(FloatEx::InRange(3.0f, 1.0f, 3.0f));
    EXPECT_TRUE(FloatEx::InRange(2.0f, 1.0f, 3.0f));
    // nextafter gives the closest float outside the bound, so even the smallest tolerance in the
    // check would fail here.
    EXPECT_FALSE(FloatEx::InRange(std::nextafter(1.0f, 0.0f), 1.0f, 3.0f));
    EXPECT_FALSE(FloatEx::InRange(std::nextafter(3.0f, 4.0f), 1.0f, 3.0f));
    // Swapped bounds are not put in order; such a range contains nothing.
    EXPECT_FALSE(FloatEx::InRange(2.0f, 3.0f, 1.0f));
    EXPECT_FALSE(FloatEx::InRange(kNaNF, -kInfF, kInfF));
}

// The value is divided by the step, the quotient rounded to a whole number, and the result
// multiplied back. For 12.5 and 5 the quotient 2.5 goes to the even 2, giving 10; for 17.5 it is
// 3.5, which goes to 4 and gives 20.
TEST(UtilsFloatEx, RoundToSendsHalfwayQuotientsToEven) {
    struct Case {
        float f;
        float to;
        float expected;
    };
    const Case cases[] = {
        {12.5f, 5.0f, 10.0f}, // quotient 2.5
        {17.5f, 5.0f, 20.0f}, // quotient 3.5
        {7.0f, 5.0f, 5.0f},
        {8.0f, 5.0f, 10.0f},
        {-7.5f, 1.0f, -8.0f},
        {-6.5f, 1.0f, -6.0f},
        {2.5f, 1.0f, 2.0f},
        {3.5f, 1.0f, 4.0f},
        {-2.5f, 1.0f, -2.0f},
        {0.5f, 1.0f, 0.0f},
        {1.5f, 1.0f, 2.0f},
        {2.4999998f, 1.0f, 2.0f},
        {2.5000002f, 1.0f, 3.0f},
        {-0.49999997f, 1.0f, 0.0f},
        {-0.50000006f, 1.0f, -1.0f},
        {7.25f, 0.5f, 7.0f}, // quotient 14.5
        {16777216.0f, 1.0f, 16777216.0f},
        // 0.35f / 0.1f is 3.49999989 exactly but 3.5 in single precision, which rounds up to 4.
        {0.35f, 0.1f, 0.4f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatEx::RoundTo(c.f, c.to), c.expected) << c.f << " to " << c.to;
    }
    // The step is 1 when left out.
    EXPECT_EQ(FloatEx::RoundTo(-7.5f), -8.0f);
    EXPECT_EQ(FloatEx::RoundTo(4.5f), 4.0f);
    EXPECT_TRUE(std::isnan(FloatEx::RoundTo(kNaNF, 5.0f)));
    EXPECT_EQ(FloatEx::RoundTo(kInfF, 5.0f), kInfF);
}

// The position within the source range is carried over to the target: 7 in 0 to 10 is 0.7, which
// lands on 170 in 100 to 200. Without clamp the line simply continues, so 20 gives 300. With clamp
// and a target of 200 to 100, 5 maps to 150, which is below 200 and becomes 200, while 0 maps to
// 200, which is above 100 and becomes 100.
TEST(UtilsFloatEx, Remap) {
    struct Case {
        float value, from1, to1, from2, to2;
        bool clamp;
        float expected;
    };
    const Case cases[] = {
        {5, 0, 10, 100, 200, false, 150},
        {20, 0, 10, 100, 200, false, 300},
        {-5, 0, 10, 100, 200, false, 50},
        {20, 0, 10, 100, 200, true, 200},
        {-5, 0, 10, 100, 200, true, 100},
        {7, 0, 10, 100, 200, true, 170},
        {2, 10, 0, 0, 1, false, 0.8f}, // reversed source
        // Reversed target with clamp: below from2 always wins, so in-between results land on from2
        // and the rest on to2.
        {5, 0, 10, 200, 100, true, 200},
        {0, 0, 10, 200, 100, true, 100},
        {5, 0, 10, 200, 100, false, 150},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(FloatEx::Remap(c.value, c.from1, c.to1, c.from2, c.to2, c.clamp), c.expected)
            << c.value << " [" << c.from1 << ", " << c.to1 << "] -> [" << c.from2 << ", " << c.to2
            << "] clamp " << c.clamp;
    }
}

// A reversed source works here too: 2 in 10 to 0 is (2 - 10) / (0 - 10) = 0.8.
TEST(UtilsFloatEx, Remap01IsLimitedToTheUnitInterval) {
    struct Case {
        float value, from1, to1, expected;
    };
    const Case cases[] = {
        {-5, 0, 10, 0}, {0, 0, 10, 0},    {5, 0, 10, 0.5f},   {10, 0, 10, 1},
        {15, 0, 10, 1}, {2, 10, 0, 0.8f}, {12, 10, 20, 0.2f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(FloatEx::Remap01(c.value, c.from1, c.to1), c.expected) << c.value;
    }
}

// The bounds noted in the table fit e = epsilon × (|x| + |y| + 10); for 1 and 1.05 with 0.01 that
// is 0.01 × 12.05 = 0.1205. Two equal infinities must match although their difference is NaN, so
// the difference alone cannot decide.
TEST(UtilsFloatEx, Approx) {
    constexpr float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        float x, y, epsilon;
        bool expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f, tiny, true},       {1.0f, 1.0000001f, tiny, false},
        {1.0f, 1.05f, 0.01f, true},   // e = 0.1205
        {1.05f, 1.0f, 0.01f, true},   // symmetric
        {1.0f, 1.2f, 0.01f, false},   // e = 0.122
        {3.0f, -3.0f, 0.375f, false}, // difference exactly e = 6: the bound is strict
        {-3.0f, 3.0f, 0.375f, false},   {3.0f, -3.0f, 0.376f, true},
        {0.0f, tiny, tiny, true}, // e = 10 subnormal steps
        {0.0f, 20 * tiny, tiny, false}, {kInfF, kInfF, tiny, true},
        {kInfF, 1.0f, 0.5f, false},     {kNaNF, kNaNF, 1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatEx::Approx(c.x, c.y, c.epsilon), c.expected)
            << c.x << " ~ " << c.y << " eps " << c.epsilon;
    }
    // The default epsilon leaves practically exact comparison.
    EXPECT_TRUE(FloatEx::Approx(0.25f, 0.25f));
    EXPECT_FALSE(FloatEx::Approx(1.0f, 1.0000001f));
    // Tiny values that differ by a factor of two are still told apart, so the default must not
    // hide a fixed tolerance of everyday size.
    EXPECT_FALSE(FloatEx::Approx(1e-30f, 2e-30f));
}

} // namespace
