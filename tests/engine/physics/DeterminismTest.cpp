/*
 * Runs one crowded scene twice in fresh runtimes and expects bit-identical state hashes after
 * equal numbers of frames. The scene mixes contacts, joints and moving bodies, and run() rebuilds
 * it before it hashes and steps. A second test shows that velocity enters the hash, so runs that
 * differ in velocity alone would not pass as equal.
 */
#include "support/PhysicsFixture.h"

#include "engine/core/data/StateHash.h"
#include "engine/physics/ConeTwistJoint.h"

namespace {

using engine::SceneObject;
using physicstest::PhysicsTest;

class DeterminismTest : public PhysicsTest {
protected:
    // Stacked boxes, a hanging chain struck by a rolling sphere, and the ground.
    void build() {
        ground();
        for (int i = 0; i < 5; ++i) {
            box("Stacked" + std::to_string(i), {2.0f, 0.5f + 1.01f * static_cast<float>(i), 0.0f});
        }
        // Null for the first link, which hangs from the world at (-2, 6, 0).
        engine::RigidBody* above = nullptr;
        for (int i = 0; i < 6; ++i) {
            SceneObject* link =
                box("Link" + std::to_string(i), {-2.0f, 5.6f - 0.8f * static_cast<float>(i), 0.0f}, 1.0f,
                    {0.2f, 0.8f, 0.2f});
            auto* joint = link->addComponent<engine::ConeTwistJoint>();
            joint->setAnchor({0.0f, 0.4f, 0.0f});
            joint->setConnectedBody(above);
            above = &body(link);
        }
        SceneObject* sphere = ball("Sphere", {-8.0f, 1.0f, 0.0f});
        body(sphere).setVelocity({8.0f, 0.0f, 0.0f});
        body(rt().findObject("Stacked4")).setVelocity({-1.0f, 0.0f, 0.5f});
    }
    uint64_t run(int frames) {
        // Ends the old runtime before the next is constructed; assignment alone would briefly
        // leave both alive.
        runtime.reset();
        runtime = std::make_unique<physicstest::PhysicsRuntime>();
        build();
        const uint64_t start = engine::StateHash::of(rt());
        step(frames);
        const uint64_t end = engine::StateHash::of(rt());
        EXPECT_NE(start, end);
        return end;
    }
};

TEST_F(DeterminismTest, TheSameSceneGivesTheSameHashAfterTheSameFrames) {
    const uint64_t first = run(150);
    const uint64_t second = run(150);
    EXPECT_EQ(first, second);
}

TEST_F(DeterminismTest, TheHashSeesABodysVelocity) {
    SceneObject* b = box("Box", {0.0f, 0.0f, 0.0f});
    body(b).setUseGravity(false);
    step();
    const uint64_t still = engine::StateHash::of(rt());
    // No step follows, so velocity is all that differs between the hashes.
    body(b).setVelocity({0.0f, 0.0f, 1.0f});
    EXPECT_NE(engine::StateHash::of(rt()), still);
}

} // namespace
