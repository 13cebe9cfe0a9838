/*
 * Drives a sphere with simulated pointer input and checks that a press sets it moving, a sideways
 * drag turns its heading and a release leaves it rolling. Pointer calls change the input, the next
 * runtime step lets the steering read it, and the result shows in MoveAngle() and, as the physics
 * catches up, in the sphere's velocity. So each pointer call is followed by at least one frame
 * before anything is checked. The last test runs without the fixture, to show the steering on an
 * object that has no sphere component.
 */
#include "game/Gameplay/DragSteering.h"

#include <cmath>
#include <memory>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereShape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/Gameplay/MovingSphere.h"
#include "support/RuntimeWith.h"

namespace {

using Gameplay::DragSteering;
using Gameplay::MovingSphere;

// A fixed step makes the expected turns exact, since they scale with frame time: 60 frames are one
// second, and a full unit of drag at sensitivity 5 turns 5/60 ≈ 0.0833 rad.
constexpr float kSteeringFrame = 1.0f / 60.0f;
// With angles measured from +X toward +Z, this one points along +Z: its cosine is 0 and its sine
// 1.
constexpr float kSteeringAhead = 1.5707964f; // π/2

// A sphere with a MovingSphere and the steering on a wide floor, sliding without friction as in the
// playground, and the pointer on a 1080 × 1920 screen (one screen unit is 540 pixels across).
class DragSteeringTest : public ::testing::Test {
protected:
    // The floor is 1 m thick and centred at y = -0.5, so its top lies at y = 0. The MovingSphere
    // is added before the steering, so it is already there whenever the steering looks for it.
    DragSteeringTest() {
        game::registerGameTypes();
        engine::SceneObject* floor = rt.createObject("Floor");
        floor->transform().setPosition({0.0f, -0.5f, 0.0f});
        floor->addComponent<engine::BoxShape>()->setSize({400.0f, 1.0f, 400.0f});
        sphereObject = rt.createObject("Sphere");
        sphereObject->transform().setPosition({0.0f, 0.5f, 0.0f});
        auto* body = sphereObject->addComponent<engine::RigidBody>();
        body->setLocks(engine::AxisLocks::RotationX | engine::AxisLocks::RotationY |
                       engine::AxisLocks::RotationZ);
        slippery = std::make_unique<engine::PhysicsMaterial>();
        slippery->friction = 0.0f;
        // Minimum takes the lower friction of the two touching materials, so the sphere's 0 wins
        // whatever the floor has.
        slippery->frictionCombine = engine::MaterialCombine::Minimum;
        sphereObject->addComponent<engine::SphereShape>()->setMaterial(slippery.get());
        sphereObject->addComponent<MovingSphere>();
        steering = sphereObject->addComponent<DragSteering>();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt.step(kSteeringFrame);
        }
    }
    engine::Input& input() { return engine::Input::of(rt); }
    glm::vec3 velocity() const { return sphereObject->getComponent<MovingSphere>()->Velocity(); }
    // Heading of the sphere's ground velocity, radians from +X toward +Z (the steering's angle).
    float heading() const { return std::atan2(velocity().z, velocity().x); }

    // Members are destroyed in reverse order, so this has to stay declared above rt: the sphere's
    // shape was given just a raw pointer to it.
    std::unique_ptr<engine::PhysicsMaterial> slippery; // outlives the runtime
    testing_support::RuntimeWith<engine::Input, engine::PhysicsWorld, engine::UiSystem> rt;
    engine::SceneObject* sphereObject = nullptr;
    DragSteering* steering = nullptr;
};

TEST_F(DragSteeringTest, ThePressStartsItAheadADragTurnsItAndTheReleaseKeepsItRolling) {
    frames(30);
    // Multiplying by (1, 0, 1) drops the vertical part, so any settling onto the floor does not
    // count as steering.
    EXPECT_LT(glm::length(velocity() * glm::vec3(1, 0, 1)), 0.01f) << "nothing steers before a touch";

    input().pointerDown({540.0f, 960.0f});
    frames(60);
    EXPECT_FLOAT_EQ(steering->MoveAngle(), kSteeringAhead) << "the press frame moves nothing";
    EXPECT_NEAR(heading(), kSteeringAhead, 0.01f);
    EXPECT_GT(velocity().z, 9.0f);

    // Half a screen to the right in one frame: clockwise seen from above, toward +X.
    input().pointerMove({1080.0f, 960.0f});
    frames(1);
    EXPECT_NEAR(steering->MoveAngle(), kSteeringAhead - 1.0f * 5.0f * kSteeringFrame, 1e-5f);
    // Held still: no more turning.
    frames(5);
    // The pointer is still half a screen away from where it was pressed. A turn taken from that
    // distance, rather than from the movement in each frame, would have grown to six times the
    // expected one by now.
    EXPECT_NEAR(steering->MoveAngle(), kSteeringAhead - 5.0f * kSteeringFrame, 1e-5f);

    input().pointerUp();
    frames(90);
    EXPECT_NEAR(steering->MoveAngle(), kSteeringAhead - 5.0f * kSteeringFrame, 1e-5f);
    EXPECT_NEAR(heading(), steering->MoveAngle(), 0.01f) << "it rolls the way it was turned";
    // The turn of 0.0833 rad tips the heading toward +X by its sine: at a speed of 9.5 that gives
    // about 0.79 along X, well over 0.5.
    EXPECT_GT(velocity().x, 0.5f);
    EXPECT_GT(glm::length(velocity() * glm::vec3(1, 0, 1)), 9.5f) << "letting go does not stop it";
}

TEST_F(DragSteeringTest, TheTurnFollowsTheDragTimesTheSensitivityAndFrameTime) {
    // pixels dragged in one frame (from the middle), sensitivity, turn in radians
    struct Case {
        float pixels;
        float sensitivity;
        float turn;
    };
    // Worked through for the third case: 270 / 540 = 0.5 screen units, times 5, times 1/60 s gives
    // 0.0417 rad, negative because a drag to the right lowers the angle.
    const Case cases[] = {
        {540.0f, 5.0f, -5.0f * kSteeringFrame},   // right: clockwise
        {-540.0f, 5.0f, 5.0f * kSteeringFrame},   // left: counter-clockwise
        {270.0f, 5.0f, -2.5f * kSteeringFrame},   // half as far, half the turn
        {540.0f, 10.0f, -10.0f * kSteeringFrame}, // twice as sensitive
        {540.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixels);
        steering->sensitivity = c.sensitivity;
        // All cases share one steering whose angle carries over, so each measures the difference
        // from its own start.
        const float before = steering->MoveAngle();
        input().pointerDown({540.0f, 960.0f});
        // The press gets a frame of its own, so that the drag is measured from the middle. The
        // pointer's jump back from where the last case ended must not turn anything either, as it
        // would show up in the difference.
        frames(1);
        input().pointerMove({540.0f + c.pixels, 960.0f});
        frames(1);
        input().pointerUp();
        frames(1);
        EXPECT_NEAR(steering->MoveAngle() - before, c.turn, 1e-5f);
    }
}

TEST_F(DragSteeringTest, APointerThatIsNotHeldSteersNothing) {
    input().pointerMove({1000.0f, 100.0f});
    frames(30);
    EXPECT_FLOAT_EQ(steering->MoveAngle(), kSteeringAhead);
    EXPECT_LT(glm::length(velocity() * glm::vec3(1, 0, 1)), 0.01f);
}

TEST_F(DragSteeringTest, APressOnAButtonSteersNothingAndEmptyScreenDoes) {
    // A button over the bottom fifth of the screen, one canvas unit a pixel.
    engine::SceneObject* ui = rt.createObject("UI");
    ui->addComponent<engine::UiRect>();
    ui->addComponent<engine::Canvas>()->scale = engine::CanvasScale::ConstantPixels;
    engine::SceneObject* buttonObject = rt.createObject("Button");
    buttonObject->transform().setParent(&ui->transform(), false);
    auto* rect = buttonObject->addComponent<engine::UiRect>();
    rect->anchorMin = {0.0f, 0.0f};
    // The anchors span the full width and a fifth of the height: 0.2 × 1920 = 384 pixels. A press
    // at y = 200 is therefore on the button and one at y = 960 is clear of it.
    rect->anchorMax = {1.0f, 0.2f};
    rect->sizeDelta = {0.0f, 0.0f};
    buttonObject->addComponent<engine::UiImage>();
    auto* button = buttonObject->addComponent<engine::UiButton>();
    int clicks = 0;
    engine::Connection counting = button->clicked.connect([&clicks] { ++clicks; });

    input().pointerDown({540.0f, 200.0f});
    frames(10);
    // Still over the button, so the release counts as a click, yet the 460 pixels moved would turn
    // the sphere if the steering took the press.
    input().pointerMove({1000.0f, 200.0f});
    frames(10);
    input().pointerUp();
    frames(30);
    EXPECT_EQ(clicks, 1) << "released over the button";
    EXPECT_FLOAT_EQ(steering->MoveAngle(), kSteeringAhead) << "the drag on the button turns nothing";
    EXPECT_LT(glm::length(velocity() * glm::vec3(1, 0, 1)), 0.01f) << "the press on it starts nothing";

    // The same steering has to respond again once a press lands clear of the button. This drag
    // covers 460 / 540 ≈ 0.85 units to the right, so the angle drops below its start.
    input().pointerDown({540.0f, 960.0f});
    frames(10);
    input().pointerMove({1000.0f, 960.0f});
    frames(10);
    EXPECT_LT(steering->MoveAngle(), kSteeringAhead);
    EXPECT_GT(glm::length(velocity() * glm::vec3(1, 0, 1)), 1.0f);
    EXPECT_EQ(clicks, 1);
}

TEST(DragSteering, WithoutASphereToSteerItSaysSoAndDoesNothing) {
    game::registerGameTypes();
    // Declared before the runtime, so it is already capturing when the steering is created and
    // whenever the message is logged.
    engine::LogCapture log;
    testing_support::RuntimeWith<engine::Input> rt;
    auto* steering = rt.createObject("Lonely")->addComponent<DragSteering>();
    engine::Input::of(rt).pointerDown({10.0f, 10.0f});
    rt.step(kSteeringFrame);
    // A drag of 490 pixels with the pointer held would normally turn the angle; here it has to
    // stay at its starting value.
    engine::Input::of(rt).pointerMove({500.0f, 10.0f});
    rt.step(kSteeringFrame);
    EXPECT_TRUE(log.contains("DragSteering: 'Lonely' has no MovingSphere to steer"));
    EXPECT_FLOAT_EQ(steering->MoveAngle(), kSteeringAhead);
}

} // namespace
