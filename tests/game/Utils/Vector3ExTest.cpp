/*
 * Checks the component-wise vector helpers: a mask and its inverse must split a vector into parts
 * that add up to it again, and both interpolations must hold t within 0 to 1.
 */
#include "game/Utils/Vector3Ex.h"

#include <gtest/gtest.h>

namespace {

using Utils::Vector3Ex;

void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

TEST(UtilsVector3Ex, MaskAndInvMaskSplitTheComponents) {
    const glm::vec3 v(2.0f, -3.0f, 4.0f);
    const glm::vec3 xz(1.0f, 0.0f, 1.0f);
    expectNear(Vector3Ex::Mask(v, xz), {2.0f, 0.0f, 4.0f});
    expectNear(Vector3Ex::InvMask(v, xz), {0.0f, -3.0f, 0.0f});
    expectNear(Vector3Ex::Mask(v, xz) + Vector3Ex::InvMask(v, xz), v);

    // Not limited to 0/1 masks: plain component-wise products.
    const glm::vec3 weights(0.5f, 2.0f, -1.0f);
    expectNear(Vector3Ex::Mask(v, weights), {1.0f, -6.0f, -4.0f});
    // The inverse multiplies by one minus the weight: 0.5 * 2 = 1, -1 * -3 = 3 and 2 * 4 = 8.
    expectNear(Vector3Ex::InvMask(v, weights), {1.0f, 3.0f, 8.0f});
}

TEST(UtilsVector3Ex, LerpAndSmoothStepLimitT) {
    // Both y values are 10, so that component must stay put for every t.
    const glm::vec3 from(0.0f, 10.0f, -4.0f);
    const glm::vec3 to(8.0f, 10.0f, 4.0f);
    struct Case {
        float t;
        float lerpFraction;   // expected share of the way for Lerp
        float smoothFraction; // and for SmoothStep: 3t^2 - 2t^3
    };
    // For t = 0.25 the smooth share is 3 * 0.0625 - 2 * 0.015625 = 0.15625; t = -1 and t = 3 stop
    // at the ends.
    const Case cases[] = {
        {-1.0f, 0.0f, 0.0f},      {0.0f, 0.0f, 0.0f}, {0.25f, 0.25f, 0.15625f}, {0.5f, 0.5f, 0.5f},
        {0.75f, 0.75f, 0.84375f}, {1.0f, 1.0f, 1.0f}, {3.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        expectNear(Vector3Ex::Lerp(from, to, c.t), from + (to - from) * c.lerpFraction);
        expectNear(Vector3Ex::SmoothStep(from, to, c.t), from + (to - from) * c.smoothFraction);
    }
}

} // namespace
