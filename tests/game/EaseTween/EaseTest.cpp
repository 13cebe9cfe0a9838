/*
 * Checks the easing curves by number: end values, midpoints, interior points, inputs outside 0..1
 * and agreement with the engine's own curves. Table tests list a curve, an input and an expected
 * value per row, and a shared loop calls the curve through a function pointer and compares within
 * an absolute tolerance. Checks for exact equality, ordering or NaN call the curves directly,
 * because that loop cannot express them. The last test leaves the curves and pins the engine's
 * float comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/base/FloatCompare.h"
#include "engine/tween/Ease.h"
#include "game/EaseTween/Ease.h"

using EaseTween::Ease;

namespace {

using Curve = float (*)(float);

struct EaseCase {
    const char* name;
    Curve curve;
    float k;
    float expected;
};

// The curve is written once and used twice: Quadratic::In becomes both the label and the address
// &Ease::Quadratic::In, so the two cannot drift apart.
#define EASE_CASE(curve, k, expected)                                                                        \
    EaseCase {                                                                                               \
#curve, &Ease::curve, k, expected                                                                    \
    }

// Absolute, not relative. It is tight enough to tell the 2^-11 (about 0.000488) left at the ends
// of Elastic::InOut from a true 0 or 1.
constexpr float kTolerance = 1e-6f;

// Covers begin up to but not including end, so an empty range checks nothing. EXPECT_NEAR does not
// stop the test, so one run reports every row that is off, labelled like Cubic::In(0.500000).
void expectCases(const EaseCase* begin, const EaseCase* end) {
    for (const EaseCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string(c->name) + "(" + std::to_string(c->k) + ")");
        EXPECT_NEAR(c->curve(c->k), c->expected, kTolerance);
    }
}

template <size_t N> void expectCases(const EaseCase (&cases)[N]) {
    expectCases(cases, cases + N);
}

} // namespace

// A curve that misses 0 or 1 makes its tween start or finish with a jump. Bounce::OutHammer has no
// rows here because it ends at 0.9; its own test below covers it.
TEST(EaseTest, CurvesStartAtZeroAndEndAtOne) {
    // Columns: curve, k, expected value.
    const EaseCase cases[] = {
        EASE_CASE(Linear, 0.0f, 0.0f),
        EASE_CASE(Linear, 1.0f, 1.0f),
        EASE_CASE(Quadratic::In, 0.0f, 0.0f),
        EASE_CASE(Quadratic::In, 1.0f, 1.0f),
        EASE_CASE(Quadratic::Out, 0.0f, 0.0f),
        EASE_CASE(Quadratic::Out, 1.0f, 1.0f),
        EASE_CASE(Quadratic::InOut, 0.0f, 0.0f),
        EASE_CASE(Quadratic::InOut, 1.0f, 1.0f),
        EASE_CASE(Cubic::In, 0.0f, 0.0f),
        EASE_CASE(Cubic::In, 1.0f, 1.0f),
        EASE_CASE(Cubic::Out, 0.0f, 0.0f),
        EASE_CASE(Cubic::Out, 1.0f, 1.0f),
        EASE_CASE(Cubic::InOut, 0.0f, 0.0f),
        EASE_CASE(Cubic::InOut, 1.0f, 1.0f),
        EASE_CASE(Quartic::In, 0.0f, 0.0f),
        EASE_CASE(Quartic::In, 1.0f, 1.0f),
        EASE_CASE(Quartic::Out, 0.0f, 0.0f),
        EASE_CASE(Quartic::Out, 1.0f, 1.0f),
        EASE_CASE(Quartic::InOut, 0.0f, 0.0f),
        EASE_CASE(Quartic::InOut, 1.0f, 1.0f),
        EASE_CASE(Quintic::In, 0.0f, 0.0f),
        EASE_CASE(Quintic::In, 1.0f, 1.0f),
        EASE_CASE(Quintic::Out, 0.0f, 0.0f),
        EASE_CASE(Quintic::Out, 1.0f, 1.0f),
        EASE_CASE(Quintic::InOut, 0.0f, 0.0f),
        EASE_CASE(Quintic::InOut, 1.0f, 1.0f),
        EASE_CASE(Sinusoidal::In, 0.0f, 0.0f),
        EASE_CASE(Sinusoidal::In, 1.0f, 1.0f),
        EASE_CASE(Sinusoidal::Out, 0.0f, 0.0f),
        EASE_CASE(Sinusoidal::Out, 1.0f, 1.0f),
        EASE_CASE(Sinusoidal::InOut, 0.0f, 0.0f),
        EASE_CASE(Sinusoidal::InOut, 1.0f, 1.0f),
        EASE_CASE(Exponential::In, 0.0f, 0.0f),
        EASE_CASE(Exponential::In, 1.0f, 1.0f),
        EASE_CASE(Exponential::Out, 0.0f, 0.0f),
        EASE_CASE(Exponential::Out, 1.0f, 1.0f),
        EASE_CASE(Exponential::InOut, 0.0f, 0.0f),
        EASE_CASE(Exponential::InOut, 1.0f, 1.0f),
        EASE_CASE(Circular::In, 0.0f, 0.0f),
        EASE_CASE(Circular::In, 1.0f, 1.0f),
        EASE_CASE(Circular::Out, 0.0f, 0.0f),
        EASE_CASE(Circular::Out, 1.0f, 1.0f),
        EASE_CASE(Circular::InOut, 0.0f, 0.0f),
        EASE_CASE(Circular::InOut, 1.0f, 1.0f),
        EASE_CASE(Elastic::In, 0.0f, 0.0f),
        EASE_CASE(Elastic::In, 1.0f, 1.0f),
        EASE_CASE(Elastic::Out, 0.0f, 0.0f),
        EASE_CASE(Elastic::Out, 1.0f, 1.0f),
        EASE_CASE(Back::In, 0.0f, 0.0f),
        EASE_CASE(Back::In, 1.0f, 1.0f),
        EASE_CASE(Back::Out, 0.0f, 0.0f),
        EASE_CASE(Back::Out, 1.0f, 1.0f),
        EASE_CASE(Back::InOut, 0.0f, 0.0f),
        EASE_CASE(Back::InOut, 1.0f, 1.0f),
        EASE_CASE(Bounce::In, 0.0f, 0.0f),
        EASE_CASE(Bounce::In, 1.0f, 1.0f),
        EASE_CASE(Bounce::Out, 0.0f, 0.0f),
        EASE_CASE(Bounce::Out, 1.0f, 1.0f),
        EASE_CASE(Bounce::InOut, 0.0f, 0.0f),
        EASE_CASE(Bounce::InOut, 1.0f, 1.0f),
        // Not pinned: the half-amplitude tail of the oscillation, ±2^-11, remains at both ends.
        EASE_CASE(Elastic::InOut, 0.0f, -0.00048828125f),
        EASE_CASE(Elastic::InOut, 1.0f, 1.00048828125f),
    };
    expectCases(cases);
}

// Halfway is where an in-out curve passes from easing in to easing out, so a half that is scaled
// or shifted wrongly can show here even when both ends are right.
TEST(EaseTest, EveryInOutIsHalfWayAtHalfTime) {
    // Columns: curve, k, expected value.
    const EaseCase cases[] = {
        EASE_CASE(Quadratic::InOut, 0.5f, 0.5f),  EASE_CASE(Cubic::InOut, 0.5f, 0.5f),
        EASE_CASE(Quartic::InOut, 0.5f, 0.5f),    EASE_CASE(Quintic::InOut, 0.5f, 0.5f),
        EASE_CASE(Sinusoidal::InOut, 0.5f, 0.5f), EASE_CASE(Exponential::InOut, 0.5f, 0.5f),
        EASE_CASE(Circular::InOut, 0.5f, 0.5f),   EASE_CASE(Elastic::InOut, 0.5f, 0.5f),
        EASE_CASE(Back::InOut, 0.5f, 0.5f),       EASE_CASE(Bounce::InOut, 0.5f, 0.5f),
    };
    expectCases(cases);
}

TEST(EaseTest, InteriorValuesFollowEachCurve) {
    // Columns: curve, k, expected value (worked out by hand from each formula).
    const EaseCase cases[] = {
        EASE_CASE(Linear, 0.3f, 0.3f),
        EASE_CASE(Quadratic::In, 0.5f, 0.25f),
        EASE_CASE(Quadratic::Out, 0.5f, 0.75f),
        EASE_CASE(Quadratic::InOut, 0.25f, 0.125f),
        EASE_CASE(Quadratic::InOut, 0.75f, 0.875f),
        EASE_CASE(Cubic::In, 0.5f, 0.125f),
        EASE_CASE(Cubic::Out, 0.5f, 0.875f),
        EASE_CASE(Cubic::InOut, 0.25f, 0.0625f),
        EASE_CASE(Cubic::InOut, 0.75f, 0.9375f),
        EASE_CASE(Quartic::In, 0.5f, 0.0625f),
        EASE_CASE(Quartic::Out, 0.5f, 0.9375f),
        EASE_CASE(Quartic::InOut, 0.25f, 0.03125f),
        EASE_CASE(Quartic::InOut, 0.75f, 0.96875f),
        EASE_CASE(Quintic::In, 0.5f, 0.03125f),
        EASE_CASE(Quintic::Out, 0.5f, 0.96875f),
        EASE_CASE(Quintic::InOut, 0.25f, 0.015625f),
        EASE_CASE(Quintic::InOut, 0.75f, 0.984375f),
        EASE_CASE(Sinusoidal::In, 0.5f, 0.29289322f),
        EASE_CASE(Sinusoidal::Out, 0.5f, 0.70710678f),
        EASE_CASE(Sinusoidal::InOut, 0.25f, 0.14644661f),
        EASE_CASE(Exponential::In, 0.5f, 0.03125f),
        EASE_CASE(Exponential::Out, 0.5f, 0.96875f),
        EASE_CASE(Exponential::InOut, 0.25f, 0.015625f),
        EASE_CASE(Exponential::InOut, 0.75f, 0.984375f),
        EASE_CASE(Circular::In, 0.5f, 0.13397460f),
        EASE_CASE(Circular::Out, 0.5f, 0.86602540f),
        EASE_CASE(Circular::InOut, 0.25f, 0.06698730f),
        EASE_CASE(Circular::InOut, 0.75f, 0.93301270f),
        EASE_CASE(Elastic::In, 0.75f, -0.125f),
        EASE_CASE(Elastic::Out, 0.25f, 1.125f),
        EASE_CASE(Elastic::InOut, 0.375f, -0.0625f),
        EASE_CASE(Elastic::InOut, 0.625f, 1.0625f),
        EASE_CASE(Back::In, 0.5f, -0.08769750f),
        EASE_CASE(Back::Out, 0.5f, 1.08769750f),
        EASE_CASE(Back::InOut, 0.25f, -0.09968184f),
        EASE_CASE(Back::InOut, 0.75f, 1.09968184f),
        // One point on each of the four bounce parabolas.
        EASE_CASE(Bounce::Out, 0.2f, 0.3025f),
        EASE_CASE(Bounce::Out, 0.5f, 0.765625f),
        EASE_CASE(Bounce::Out, 0.85f, 0.94515625f),
        EASE_CASE(Bounce::Out, 0.95f, 0.98453125f),
        EASE_CASE(Bounce::In, 0.5f, 0.234375f),
        EASE_CASE(Bounce::InOut, 0.25f, 0.1171875f),
        EASE_CASE(Bounce::InOut, 0.75f, 0.8828125f),
    };
    expectCases(cases);
}

// Cubic::Out(2) is (2 - 1)^3 + 1 = 2 and Quadratic::In(-1) is (-1)^2 = 1, so a caller that needs k
// held to 0..1 must do that itself.
TEST(EaseTest, InputsOutsideTheUnitRange) {
    // Columns: curve, k, expected value. Polynomials continue; the guarded curves hold their end values.
    const EaseCase cases[] = {
        EASE_CASE(Cubic::Out, 2.0f, 2.0f),          EASE_CASE(Quadratic::In, -1.0f, 1.0f),
        EASE_CASE(Elastic::In, -0.5f, 0.0f),        EASE_CASE(Elastic::In, 1.5f, 1.0f),
        EASE_CASE(Elastic::Out, -0.5f, 0.0f),       EASE_CASE(Elastic::Out, 1.5f, 1.0f),
        EASE_CASE(Exponential::InOut, -1.0f, 0.0f), EASE_CASE(Exponential::InOut, 2.0f, 1.0f),
    };
    expectCases(cases);

    // The value under the square root turns negative: 1 - 1.5^2 = -1.25, and for Out 1 - (2.5 -
    // 1)^2 = -1.25. NaN is unequal even to itself, so these cannot be table rows.
    EXPECT_TRUE(std::isnan(Ease::Circular::In(1.5f)));
    EXPECT_TRUE(std::isnan(Ease::Circular::In(-1.5f)));
    EXPECT_TRUE(std::isnan(Ease::Circular::Out(2.5f)));
}

// The bare formula misses each end by 1/1024, giving about 0.99902 near k = 1, hence the snapping.
// Snapped results are compared exactly.
TEST(EaseTest, ExponentialSnapsOnlyWhenApproximatelyAtAnEnd) {
    // 0.9999995 is within one part in a million of 1, so the ease-out is pinned exactly.
    EXPECT_EQ(Ease::Exponential::Out(0.9999995f), 1.0f);
    // The formula gives 1 - 2^-9.99 here, about 0.99902; too wide a snapping range would return 1
    // and fail.
    EXPECT_LT(Ease::Exponential::Out(0.999f), 1.0f);
    // Near zero the tolerance is a few subnormals: a tiny but normal k still follows 1024^(k - 1).
    EXPECT_EQ(Ease::Exponential::In(std::numeric_limits<float>::denorm_min()), 0.0f);
    // The expected value is nearly a thousand times the tolerance, so a result snapped to 0 could
    // not pass.
    EXPECT_NEAR(Ease::Exponential::In(1e-30f), 1.0f / 1024.0f, kTolerance);
}

// Finds the extremes by sampling 1001 points. The curves mirror each other, Out(k) = 1 - In(1 -
// k), so a dip to -0.1 at 0.42 goes with a peak of 1.1 at 0.58.
TEST(EaseTest, BackDipsBeforeAndOvershootsPastTheEnd) {
    float minValue = 1.0f, minAt = 0.0f, maxValue = 0.0f, maxAt = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float k = static_cast<float>(i) / 1000.0f;
        if (Ease::Back::In(k) < minValue) {
            minValue = Ease::Back::In(k);
            minAt = k;
        }
        if (Ease::Back::Out(k) > maxValue) {
            maxValue = Ease::Back::Out(k);
            maxAt = k;
        }
    }
    EXPECT_NEAR(minValue, -0.1f, 0.001f);
    // The curve is flat around its extreme, which blurs the position more than the value; 0.005
    // allows five sampling steps either way.
    EXPECT_NEAR(minAt, 0.42f, 0.005f);
    EXPECT_NEAR(maxValue, 1.1f, 0.001f);
    EXPECT_NEAR(maxAt, 0.58f, 0.005f);
}

// The rows fit two parabolas. Below 1/2.75 it is 7.5625 k^2, so 0.2 gives 0.3025 and the edge is
// approached at 1. From the edge on it is 7.5625 (k - 2.625/2.75)^2 + 0.884375: the edge gives
// 1.625^2 + 0.884375 = 3.525, and k = 1 gives 0.125^2 + 0.884375 = 0.9.
TEST(EaseTest, OutHammerRisesJumpsAndSettlesBelowOne) {
    const float edge = 1.0f / 2.75f;
    // The nearest float below the edge, so the two rows bracket the jump with no float between
    // them.
    const float justBefore = std::nextafter(edge, 0.0f);
    // Columns: curve, k, expected value.
    const EaseCase cases[] = {
        EASE_CASE(Bounce::OutHammer, 0.0f, 0.0f),
        EASE_CASE(Bounce::OutHammer, 0.2f, 0.3025f),
        EASE_CASE(Bounce::OutHammer, justBefore, 1.0f),
        EASE_CASE(Bounce::OutHammer, edge, 3.525f),
        EASE_CASE(Bounce::OutHammer, 2.625f / 2.75f, 0.884375f),
        EASE_CASE(Bounce::OutHammer, 1.0f, 0.9f),
    };
    expectCases(cases);
    // Between the jump and the last vertex it only falls.
    for (float k = edge; k + 0.01f < 2.625f / 2.75f; k += 0.01f) {
        // The loop keeps k + 0.01 short of the vertex because the curve climbs again after it,
        // from 0.884375 to 0.9.
        EXPECT_GT(Ease::Bounce::OutHammer(k), Ease::Bounce::OutHammer(k + 0.01f)) << "k = " << k;
    }
}

// Ties the two sets of curves together: a change to one that alters even the last bit of a sampled
// result fails until the other follows.
TEST(EaseTest, EngineTweensEaseBitForBitLikeTheGameCurves) {
    // Columns: the engine's ease, the game's curve of the same shape.
    const struct {
        engine::Ease ease;
        const char* name;
        Curve curve;
    } pairs[] = {
        {engine::Ease::Linear, "Linear", &Ease::Linear},
        {engine::Ease::InSine, "Sinusoidal::In", &Ease::Sinusoidal::In},
        {engine::Ease::OutSine, "Sinusoidal::Out", &Ease::Sinusoidal::Out},
        {engine::Ease::InOutSine, "Sinusoidal::InOut", &Ease::Sinusoidal::InOut},
        {engine::Ease::InQuad, "Quadratic::In", &Ease::Quadratic::In},
        {engine::Ease::OutQuad, "Quadratic::Out", &Ease::Quadratic::Out},
        {engine::Ease::InOutQuad, "Quadratic::InOut", &Ease::Quadratic::InOut},
        {engine::Ease::InCubic, "Cubic::In", &Ease::Cubic::In},
        {engine::Ease::OutCubic, "Cubic::Out", &Ease::Cubic::Out},
        {engine::Ease::InOutCubic, "Cubic::InOut", &Ease::Cubic::InOut},
        {engine::Ease::InBack, "Back::In", &Ease::Back::In},
        {engine::Ease::OutBack, "Back::Out", &Ease::Back::Out},
        {engine::Ease::InOutBack, "Back::InOut", &Ease::Back::InOut},
        {engine::Ease::InBounce, "Bounce::In", &Ease::Bounce::In},
        {engine::Ease::OutBounce, "Bounce::Out", &Ease::Bounce::Out},
        {engine::Ease::InOutBounce, "Bounce::InOut", &Ease::Bounce::InOut},
    };
    // Inside the unit range, where the engine does not clamp: the same bits, not merely close values.
    for (const auto& p : pairs) {
        // Counting gives one failure per curve with the number of differing inputs, instead of up
        // to 999 separate ones.
        int differing = 0;
        for (int i = 1; i < 1000; ++i) {
            const float k = static_cast<float>(i) / 1000.0f;
            differing += engine::evaluateEase(p.ease, k) != p.curve(k) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << p.name;
    }
}

// The relative limit is about one millionth of the larger value: at 1e6 that is about 1, so a gap
// of 0.5 passes and 2 fails. Near zero a fixed floor takes over, and it is strict: seven smallest
// subnormals pass, eight do not. NaN fails even against itself.
TEST(ApproximatelyTest, RelativeToleranceWithASubnormalFloor) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Columns: a, b, expected.
    const struct {
        float a, b;
        bool expected;
    } cases[] = {
        {1.0f, 1.0f, true},         {1.0f, 1.0000005f, true},    {1.0f, 1.00001f, false},
        {1.0e6f, 1000000.5f, true}, {1.0e6f, 1000002.0f, false}, {0.0f, 0.0f, true},
        {0.0f, 7.0f * tiny, true},  {0.0f, 8.0f * tiny, false},  {0.0f, 1e-30f, false},
        {-1.0f, 1.0f, false},       {nan, nan, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapped, because the result must not depend on the order of the arguments.
        EXPECT_EQ(engine::approximately(c.b, c.a), c.expected) << c.b << " vs " << c.a;
    }
}
