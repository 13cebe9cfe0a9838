/*
 * Checks that Interpolate(t) places a kinematic body at from + (to - from) * t, in world space or
 * in the frame of relativeTo. The first two tests call Interpolate directly on the fixture's
 * mover. The last one loads its own objects from a scene file and only steps the runtime, so the
 * value travels from the slider through its bound event to the interpolator and on to the body.
 */
#include "game/Gameplay/Props/PositionInterpolator.h"

#include "PropScene.h"
#include "engine/core/objects/Rotation.h"
#include "game/Gameplay/Props/AutomaticSlider.h"

namespace {

using Gameplay::PositionInterpolator;

class PositionInterpolatorTest : public props_test::PropScene {
protected:
    PositionInterpolatorTest() {
        platform = object("Platform", {0.0f, 5.0f, 0.0f});
        platform->addComponent<engine::BoxShape>();
        platform->addComponent<engine::RigidBody>()->setKinematic(true);
        // The mover sits on an object of its own and reaches the platform only through its body
        // field.
        mover = object("Mover")->addComponent<PositionInterpolator>();
        mover->body = platform->getComponent<engine::RigidBody>();
        mover->from = {0.0f, 1.0f, 0.0f};
        mover->to = {4.0f, 1.0f, 2.0f};
    }

    engine::SceneObject* platform = nullptr;
    PositionInterpolator* mover = nullptr;
};

TEST_F(PositionInterpolatorTest, PlacesTheBodyOnTheLineWithoutClampingT) {
    // t, world position expected
    const std::pair<float, glm::vec3> cases[] = {
        {0.0f, {0.0f, 1.0f, 0.0f}}, {0.25f, {1.0f, 1.0f, 0.5f}},   {1.0f, {4.0f, 1.0f, 2.0f}},
        {1.5f, {6.0f, 1.0f, 3.0f}}, {-0.5f, {-2.0f, 1.0f, -1.0f}},
    };
    // The span from start to end is (4, 0, 2), so t 1.5 gives (6, 1, 3) and t -0.5 gives (-2, 1,
    // -1), both beyond the ends.
    for (const auto& [t, expected] : cases) {
        mover->Interpolate(t);
        steps(1);
        EXPECT_NEAR(glm::distance(platform->transform().position(), expected), 0.0f, 1e-5f) << "t " << t;
        EXPECT_NEAR(glm::distance(body(platform).position(), expected), 0.0f, 1e-4f) << "t " << t;
    }
}

// The frame sits at (10, 0, 0) turned 90° about Y: its +Z is world +X, its +X world −Z.
TEST_F(PositionInterpolatorTest, RelativeToTurnsTheEndsIntoWorldSpace) {
    engine::SceneObject* frame = object("Frame", {10.0f, 0.0f, 0.0f});
    frame->transform().setRotation(engine::Rotation::fromEuler({0.0f, 90.0f, 0.0f}));
    mover->relativeTo = frame;
    mover->from = {0.0f, 0.0f, 2.0f};
    mover->to = {2.0f, 0.0f, 2.0f};
    // Halfway between the ends is (1, 0, 2) in the frame: 2 along world +X from x 10 and 1 along
    // world -Z, so (12, 0, -1). No step follows, so the transform must be right as soon as the
    // call returns.
    mover->Interpolate(0.5f);
    EXPECT_NEAR(glm::distance(platform->transform().position(), glm::vec3(12.0f, 0.0f, -1.0f)), 0.0f, 1e-5f);
}

// A level's moving platform: a slider bound in the scene file drives the interpolator, which carries a
// kinematic body 4 m along X over the slider's 1 s.
TEST_F(PositionInterpolatorTest, ASliderBoundInSceneDataMovesTheBody) {
    app.write("scenes/Props.json", R"({"objects": [
        {"name": "Lift", "position": [0, 3, 0], "components": [
            {"type": "BoxShape"}, {"type": "RigidBody", "fields": {"kinematic": true}}]},
        {"name": "Path", "components": [{"type": "PositionInterpolator", "fields": {
            "body": {"object": "Lift"}, "from": [0, 3, 0], "to": [4, 3, 0]}}]},
        {"name": "Driver", "components": [{"type": "AutomaticSlider", "fields": {"duration": 1,
            "onValueChanged": [{"object": "Path", "component": "PositionInterpolator",
                                "operation": "Interpolate"}]}}]}]})");
    rt.setBuildList({"scenes/Props.json"});
    ASSERT_NE(rt.loadScene(0), nullptr) << ::testing::PrintToString(log.texts());
    engine::SceneObject* lift = rt.findObject("Lift");
    // 25 steps of 0.02 s are half the duration, so x is 2. One step is worth 0.08 m, more than the
    // tolerance, so a step missed or doubled would fail.
    steps(25);
    EXPECT_NEAR(lift->transform().position().x, 2.0f, 0.03f);
    // This runs to 1.1 s, past the slider's end, so the body must have stopped at 4 and stayed
    // there.
    steps(30);
    EXPECT_NEAR(lift->transform().position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(body(lift).position().x, 4.0f, 1e-3f);
}

} // namespace
