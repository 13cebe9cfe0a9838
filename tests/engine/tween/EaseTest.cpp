/*
 * Checks the easing curves by sampling evaluateEase. Two tests walk the reflected list of Ease
 * values, so a curve added to that list is covered by the end point and range checks without any
 * change here. The other two use hand-written tables, one of known values and one of In, Out and
 * InOut families, and a new curve has to be added to those by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::evaluateEase;

namespace {

// The reflected values are (name, number) pairs, so the number is cast back to the enum. The index
// must be below easeCount().
Ease easeAt(size_t i) {
    return static_cast<Ease>(engine::enumInfoOf<Ease>().values[i].second);
}
std::string nameAt(size_t i) {
    return engine::enumInfoOf<Ease>().values[i].first;
}
size_t easeCount() {
    return engine::enumInfoOf<Ease>().values.size();
}

} // namespace

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
    for (size_t i = 0; i < easeCount(); ++i) {
        SCOPED_TRACE(nameAt(i));
        // Exact comparison, not a tolerance: a curve has to land on 0 and 1 themselves, and
        // progress outside the range gives the same end values.
        EXPECT_EQ(evaluateEase(easeAt(i), 0.0f), 0.0f);
        EXPECT_EQ(evaluateEase(easeAt(i), 1.0f), 1.0f);
        EXPECT_EQ(evaluateEase(easeAt(i), -0.5f), 0.0f);
        EXPECT_EQ(evaluateEase(easeAt(i), 1.5f), 1.0f);
    }
}

TEST(EaseTest, CurvesMatchTheirFormulasInside) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Columns: ease, progress, eased value.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBack, 0.8f, 1.0464506f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InOutBack, 0.75f, 1.0996818f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.8f, 0.94f},
        {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::OutBounce, 0.95f, 0.9845313f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    // The rows can be worked out from one another. OutBounce at 0.5 is 0.765625, so InBounce at
    // 0.5 is 1 - 0.765625 = 0.234375, and InOutBounce at 0.25 is half of that, 0.1171875.
    for (const Case& c : cases) {
        SCOPED_TRACE(*engine::enumInfoOf<Ease>().nameOf(static_cast<int64_t>(c.ease)) + " at " +
                     std::to_string(c.t));
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, InAndOutCurvesMirrorEachOtherAndInOutCurvesArePointSymmetric) {
    struct Pair {
        Ease in;
        Ease out;
        Ease inOut;
    };
    const Pair families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const Pair& f : families) {
        SCOPED_TRACE(*engine::enumInfoOf<Ease>().nameOf(static_cast<int64_t>(f.inOut)));
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            // An In curve is its Out curve turned by half a circle. For the quadratic pair at t =
            // 0.25, In gives 0.0625 and Out at 0.75 gives 0.9375, and 1 - 0.9375 is 0.0625 again.
            EXPECT_NEAR(evaluateEase(f.in, t), 1.0f - evaluateEase(f.out, 1.0f - t), 1e-5f) << t;
            EXPECT_NEAR(evaluateEase(f.inOut, t), 1.0f - evaluateEase(f.inOut, 1.0f - t), 1e-5f) << t;
        }
    }
}

TEST(EaseTest, OnlyTheBackCurvesLeaveTheUnitRange) {
    for (size_t i = 0; i < easeCount(); ++i) {
        const Ease e = easeAt(i);
        const bool overshoots = e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack;
        // Starting from the ends of the unit range means a curve that stays inside leaves both
        // values as they are.
        float low = 0.0f;
        float high = 1.0f;
        for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
            low = std::min(low, evaluateEase(e, t));
            high = std::max(high, evaluateEase(e, t));
        }
        // Checked in both directions: a Back curve must leave the range and any other must not.
        // Either side is enough, since InBack dips below 0 while OutBack rises above 1. The margin
        // of 0.01 keeps rounding from counting as overshoot.
        EXPECT_EQ(overshoots, low < -0.01f || high > 1.01f) << nameAt(i);
    }
}
