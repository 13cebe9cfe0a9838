#include "game/Gameplay/MovingPlatform.h"

#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/GameTypes.h"
#include "support/RuntimeWith.h"

namespace {

using Gameplay::MovingPlatform;

// A kinematic platform under a parent, sliding 4 m along X and back every 2 s; one fixed step a frame.
class MovingPlatformTest : public ::testing::Test {
protected:
    MovingPlatformTest() {
        game::registerGameTypes();
        engine::SceneObject* parent = rt.createObject("Parent");
        parent->transform().setPosition({100.0f, 0.0f, 0.0f});
        platform = rt.createObject("Platform");
        platform->transform().setParent(&parent->transform(), false);
        platform->transform().setLocalPosition({1.0f, 2.0f, 3.0f});
        platform->addComponent<engine::RigidBody>()->setKinematic(true);
        platform->addComponent<engine::BoxShape>();
        mover = platform->addComponent<MovingPlatform>();
        mover->offset = {4.0f, 0.0f, 0.0f};
        mover->period = 2.0f;
        rt.step(0.0); // starts it where it stands
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            rt.step(0.02);
        }
    }

    testing_support::RuntimeWith<engine::PhysicsWorld> rt;
    engine::SceneObject* platform = nullptr;
    MovingPlatform* mover = nullptr;
};

TEST_F(MovingPlatformTest, GoesOutAndBackEasingAtBothEnds) {
    // steps taken so far (0.02 s each), local x expected (start 1, far end 5)
    const std::pair<int, float> path[] = {{25, 3.0f}, {50, 5.0f}, {75, 3.0f}, {100, 1.0f}, {150, 5.0f}};
    int taken = 0;
    for (const auto& [at, x] : path) {
        steps(at - taken);
        taken = at;
        EXPECT_NEAR(platform->transform().localPosition().x, x, 1e-3f) << "after " << at << " steps";
        EXPECT_FLOAT_EQ(platform->transform().localPosition().y, 2.0f);
    }
    // Slow at the far end, fast half way: one step there covers far less than one step here.
    const float nearEnd = platform->transform().localPosition().x;
    steps(1);
    const float endStep = nearEnd - platform->transform().localPosition().x;
    steps(24);
    const float midX = platform->transform().localPosition().x;
    steps(1);
    const float midStep = midX - platform->transform().localPosition().x;
    EXPECT_LT(endStep * 20.0f, midStep);
    // The body follows its transform.
    EXPECT_NEAR(platform->getComponent<engine::RigidBody>()->position().x, platform->transform().position().x,
                1e-3f);
}

TEST_F(MovingPlatformTest, APeriodOfZeroHoldsItAtItsStart) {
    steps(10);
    mover->period = 0.0f;
    const glm::vec3 held = platform->transform().localPosition();
    steps(20);
    EXPECT_EQ(platform->transform().localPosition(), held);
}

} // namespace
