/*
 * Pins how the float and int ranges treat their bounds. Both ends belong to the closed range
 * check, clamping either returns a value or writes through a pointer, and random draws include the
 * upper end for floats but leave it out for ints. The random tests seed the shared generator
 * first, so their statistical limits are checked on a repeatable sequence.
 */
#include "game/Utils/Range.h"
#include "game/Utils/IntRange.h"

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/base/Random.h"

namespace {

using Utils::IntRange;
using Utils::Range;

TEST(UtilsRange, IsInRangeIsClosed) {
    const Range r(1.0f, 3.0f);
    EXPECT_TRUE(r.IsInRange(1.0f));
    EXPECT_TRUE(r.IsInRange(3.0f));
    // nextafter gives the closest float outside each end, so a check with even the smallest
    // tolerance would fail here.
    EXPECT_FALSE(r.IsInRange(std::nextafter(1.0f, 0.0f)));
    EXPECT_FALSE(r.IsInRange(std::nextafter(3.0f, 4.0f)));

    const IntRange i(1, 3);
    EXPECT_TRUE(i.IsInRange(1));
    EXPECT_TRUE(i.IsInRange(3));
    EXPECT_FALSE(i.IsInRange(0));
    EXPECT_FALSE(i.IsInRange(4));

    // Reversed bounds are kept as given: nothing lies in between.
    EXPECT_FALSE(Range(3.0f, 1.0f).IsInRange(2.0f));
    EXPECT_FALSE(IntRange(3, 1).IsInRange(2));
}

TEST(UtilsRange, ClampValue) {
    struct Case {
        float min, max, value, expected;
    };
    const Case cases[] = {
        {0, 10, -1, 0},
        {0, 10, 15, 10},
        {0, 10, 5, 5},
        {0, 10, 10, 10},
        // Reversed bounds: below min gives min; every other value is above max and gives max.
        {10, 0, 5, 10},
        {10, 0, -5, 10},
        {10, 0, 20, 0},
    };
    for (const Case& c : cases) {
        const Range r(c.min, c.max);
        EXPECT_EQ(r.ClampValue(c.value), c.expected) << c.value;
        float v = c.value;
        r.ClampValue(&v);
        EXPECT_EQ(v, c.expected) << c.value;
    }
}

TEST(UtilsRange, IntClampValueInPlaceThroughTheInterface) {
    const IntRange r(0, 10);
    const Utils::IClampable<int32_t>& clampable = r;
    int32_t v = 15;
    clampable.ClampValue(&v);
    EXPECT_EQ(v, 10);
    v = -3;
    r.ClampValue(&v);
    EXPECT_EQ(v, 0);
    v = 7;
    r.ClampValue(&v);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(r.ClampValue(-20), 0);
    EXPECT_EQ(clampable.ClampValue(99), 10);
}

TEST(UtilsRange, RandomStaysInsideTheBounds) {
    engine::Random::seed(21);
    const Range r(1.0f, 3.0f);
    const Utils::IRange<float>& asInterface = r;
    // The extremes start at the opposite ends, so the first draw replaces them.
    float lowest = 3.0f, highest = 1.0f, sum = 0.0f;
    for (int n = 0; n < 5000; ++n) {
        float v = asInterface.Random();
        ASSERT_TRUE(r.IsInRange(v)) << v;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        sum += v;
    }
    // The lowest 0.01 is 1/200 of the width, so about 25 of the 5000 draws should land there.
    EXPECT_LT(lowest, 1.01f);
    EXPECT_GT(highest, 2.99f);
    EXPECT_NEAR(sum / 5000.0f, 2.0f, 0.05f);
    EXPECT_EQ(Range(3.0f, 3.0f).Random(), 3.0f); // the upper end is included
}

TEST(UtilsRange, IntRandomNeverDrawsMax) {
    engine::Random::seed(23);
    const IntRange r(1, 3);
    int ones = 0;
    for (int n = 0; n < 2000; ++n) {
        int32_t v = r.Random();
        ASSERT_TRUE(v == 1 || v == 2) << v;
        ones += v == 1 ? 1 : 0;
    }
    // Two equally likely values give about 1000 ones with a standard deviation near 22, so the
    // limits lie over six deviations away.
    EXPECT_GT(ones, 850);
    EXPECT_LT(ones, 1150);
    EXPECT_EQ(IntRange(5, 5).Random(), 5);
    // Equal or reversed bounds leave nothing below max to draw, and min comes back.
    EXPECT_EQ(IntRange(5, 2).Random(), 5);
}

} // namespace
