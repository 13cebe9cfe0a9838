#include <gtest/gtest.h>

#include "support/CLibraryMath.h"

#include "engine/core/base/portable/BitCast.h"
#include "engine/core/base/portable/Trig.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace {

// The hinge angle of body B's frame turned to have (y, x, 0) as its second column, seen from an
// unturned A: Bullet's shared library computes it as atan2f(y, x) in its own code.
float hingeAngle(float y, float x) {
    btSphereShape shape(1.0f);
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &shape));
    btHingeConstraint hinge(body, btTransform::getIdentity());
    const btTransform turned(btMatrix3x3(0.0f, y, 0.0f, 0.0f, x, 0.0f, 0.0f, 0.0f, 1.0f));
    return hinge.getHingeAngle(btTransform::getIdentity(), turned);
}

} // namespace

// Bullet is the desktop's shared library: its calls to the C library's names bind to the program's own
// definitions, Trig's. Checked at an argument where the C library's atan2f rounds differently.
TEST(BulletTrig, BulletsOwnCallsReachTrig) {
    const auto cAtan2f = CLibraryMath::get<float (*)(float, float)>("atan2f");
    std::uint32_t state = 12345u;
    for (int i = 0; i < 100000; ++i) {
        state = state * 1664525u + 1013904223u;
        const float y = static_cast<float>(state >> 8) * 0x1p-22f - 2.0f;
        const float x = 1.0f - y * 0.25f;
        const float ours = engine::Trig::atan2(y, x);
        if (engine::bitCast<std::uint32_t>(cAtan2f(y, x)) != engine::bitCast<std::uint32_t>(ours)) {
            EXPECT_EQ(engine::bitCast<std::uint32_t>(hingeAngle(y, x)), engine::bitCast<std::uint32_t>(ours))
                << std::hexfloat << "atan2f(" << y << ", " << x << ")";
            return;
        }
    }
    FAIL() << "the C library's atan2f never differs from Trig's here: the test proves nothing";
}
