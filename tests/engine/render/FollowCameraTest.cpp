#include <cmath>
#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/objects/Rotation.h"
#include "engine/render/FollowCamera.h"
#include "support/CoreFixture.h"
#include "support/RenderFixture.h"

namespace {

using coretest::near;
using engine::FollowCamera;
using engine::SceneObject;

class FollowCameraTest : public RenderFixture {
protected:
    FollowCameraTest() {
        target = rt.createObject("Target");
        rig = rt.createObject("Rig")->addComponent<FollowCamera>();
        rig->target = engine::Handle<SceneObject>(target);
        // Its OnStart (a snap) is done with, so each test starts the rig where it says.
        rt.step(0.0);
    }

    // Steps `seconds` of frames at `fps`, moving the target along `path` (a function of game time)
    // before each, and notes the rig's pose after every frame.
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<Pose> run(int fps, float seconds, const std::function<void(float)>& path) {
        std::vector<Pose> poses;
        const int frames = static_cast<int>(std::lround(seconds * static_cast<float>(fps)));
        for (int i = 0; i < frames; ++i) {
            path(static_cast<float>(i + 1) / static_cast<float>(fps));
            rt.step(1.0 / fps);
            poses.push_back({rig->transform().position(), rig->transform().rotation()});
        }
        return poses;
    }

    SceneObject* target = nullptr;
    FollowCamera* rig = nullptr;
};

// The first frame puts the rig where it settles: behind the target turned by its yaw (or in world axes),
// looking at the point above it.
TEST_F(FollowCameraTest, TheFirstFrameSnapsBehindTheTargetTurnedByItsYaw) {
    struct Case {
        bool followYaw;
        glm::vec3 expected; // the target at (2, 0, 3) facing +X, offset (0, 6, -8)
    };
    for (const Case c : {Case{true, {2.0f - 8.0f, 6.0f, 3.0f}}, Case{false, {2.0f, 6.0f, 3.0f - 8.0f}}}) {
        SCOPED_TRACE(c.followYaw);
        rig->followYaw = c.followYaw;
        target->transform().setPosition({2.0f, 0.0f, 3.0f});
        // Its pitch and roll do not tip the rig.
        target->transform().setEulerAngles({20.0f, 90.0f, 10.0f});
        rig->snap();
        EXPECT_TRUE(near(rig->transform().position(), c.expected, 1e-4f));
        const glm::vec3 towards = glm::normalize(glm::vec3(2.0f, 1.0f, 3.0f) - c.expected);
        EXPECT_TRUE(near(rig->transform().forward(), towards, 1e-4f));
    }
    // A new rig snaps on its first frame by itself.
    auto* fresh = rt.createObject("Fresh")->addComponent<FollowCamera>();
    fresh->target = engine::Handle<SceneObject>(target);
    rt.step(1.0 / 60);
    EXPECT_TRUE(near(fresh->transform().position(), {2.0f - 8.0f, 6.0f, 3.0f}, 1e-4f));
}

// The same target path gives the same camera path at 30 and at 120 frames a second: the smoothing is
// solved for the time that passed, not stepped by frames.
TEST_F(FollowCameraTest, ThePathIsTheSameAtThirtyAndAtOneHundredTwentyFramesASecond) {
    // Rolls away, speeds up and turns left while it goes.
    const auto path = [this](float t) {
        const float turn = 0.6f * t * t;
        target->transform().setPosition({3.0f * std::sin(turn), 0.0f, 2.0f + 6.0f * t});
        target->transform().setEulerAngles({0.0f, glm::degrees(turn), 0.0f});
    };
    path(0.0f);
    rig->snap();
    const std::vector<Pose> slow = run(30, 2.0f, path);
    target->transform().setPosition({0.0f, 0.0f, 0.0f});
    path(0.0f);
    rig->snap();
    const std::vector<Pose> fast = run(120, 2.0f, path);
    ASSERT_EQ(fast.size(), slow.size() * 4);
    float moved = 0.0f;
    for (size_t i = 0; i < slow.size(); ++i) {
        const Pose& a = slow[i];
        const Pose& b = fast[i * 4 + 3];
        EXPECT_LT(glm::length(a.position - b.position), 0.06f) << "at " << (i + 1) / 30.0 << " s";
        EXPECT_LT(engine::Rotation::angle(a.rotation, b.rotation), 2.0f) << "at " << (i + 1) / 30.0 << " s";
        moved = std::max(moved, glm::length(a.position - slow[0].position));
    }
    EXPECT_GT(moved, 5.0f) << "the rig did not follow";
}

// Following a target at a steady speed, the rig trails its goal by the spring's lag and leads by the
// look-ahead: two look-aheads put the rig apart by the speed times their difference.
TEST_F(FollowCameraTest, TheRigLooksAheadByTheTargetsVelocity) {
    rig->followYaw = false;
    const glm::vec3 velocity{0.0f, 0.0f, 4.0f};
    std::vector<glm::vec3> settled;
    for (float lookAhead : {0.0f, 0.5f}) {
        rig->lookAhead = lookAhead;
        target->transform().setPosition({0.0f, 0.0f, 0.0f});
        rig->snap();
        run(60, 3.0f, [&](float t) { target->transform().setPosition(velocity * t); });
        EXPECT_TRUE(near(rig->targetVelocity(), velocity, 1e-3f));
        settled.push_back(rig->transform().position() - target->transform().position());
    }
    EXPECT_TRUE(near(settled[1] - settled[0], velocity * 0.5f, 1e-3f));
    // With the look-ahead equal to the smoothing time the lag is made up exactly.
    rig->lookAhead = rig->positionDamping;
    run(60, 3.0f, [&](float t) { target->transform().setPosition(velocity * (t + 3.0f)); });
    EXPECT_TRUE(near(rig->transform().position() - target->transform().position(), rig->offset, 1e-3f));
}

// Without a target (none set, or destroyed) the rig stays where it is.
TEST_F(FollowCameraTest, AMissingTargetLeavesTheRigWhereItIs) {
    target->transform().setPosition({1.0f, 0.0f, 1.0f});
    run(60, 0.5f, [&](float t) { target->transform().setPosition({1.0f + t, 0.0f, 1.0f}); });
    rt.destroy(target);
    rt.step(1.0 / 60); // gone at the end of this frame
    const glm::vec3 position = rig->transform().position();
    const glm::quat rotation = rig->transform().rotation();
    run(60, 0.5f, [](float) {});
    EXPECT_TRUE(near(rig->transform().position(), position, 0.0f));
    EXPECT_TRUE(coretest::sameRotation(rig->transform().rotation(), rotation));

    auto* lone = rt.createObject("Lone")->addComponent<FollowCamera>();
    lone->transform().setPosition({5.0f, 5.0f, 5.0f});
    rt.step(1.0 / 60);
    EXPECT_TRUE(near(lone->transform().position(), {5.0f, 5.0f, 5.0f}, 0.0f));
}

} // namespace
