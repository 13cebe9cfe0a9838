/*
 * Plays the booted game on a generated level and checks the trigger zone that stops the agent,
 * shows a hint and lets go on a pointer release. A test starts a level, which fills the shared
 * zone, hint and sphere pointers, then steers with pointer input and steps the game with frames().
 * The sphere's kinematic flag is the sign of being held. Input is followed by at least one frame
 * before its effect is checked.
 */
#include "game/Level/Tutorial.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "LevelGame.h"
#include "engine/core/objects/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereShape.h"
#include "game/Gameplay/Combat/Bomb.h"
#include "game/Level/Tutorial_UI.h"

namespace {

using Models::GameState;

// With the middle at x = 540 the screen is 1080 wide, so the UI strip's fifth ends at 216 and a
// press here lands clear of it.
constexpr glm::vec2 kScreenMiddle{540.0f, 960.0f};

// A test level whose tutorial zone lies across the agent's path, 4 m ahead of it.
class TutorialTest : public LevelGame {
protected:
    // The lookups must follow play(), which boots the game, and are repeated per call because one
    // test plays several levels. object() also finds inactive objects, so the hidden hint and a
    // zone that switched itself off are still found.
    void start(int levelIndex) {
        play({.enemies = 1, .tutorial = true}, levelIndex);
        zone = object("TutorialZone");
        hint = object("TutorialHint");
        sphere = agent()->movement->getComponent<engine::RigidBody>();
        controller().BeginGame();
        frames(1);
    }
    // Presses and holds until the zone holds the agent or the agent is past it; true when held.
    bool rollIntoTheZone() {
        input().pointerDown(kScreenMiddle);
        for (int i = 0; i < 180; ++i) {
            frames(1);
            // The zone spans z from -4.5 to -3.5, so z > 0 means the agent went through
            // unhindered. The 180 frames bound the wait if neither happens.
            if (sphere->kinematic() || sphere->transform().position().z > 0.0f) {
                break;
            }
        }
        return sphere->kinematic();
    }
    Gameplay::Tutorial* tutorial() { return zone->getComponent<Gameplay::Tutorial>(); }

    // Not owned; null until a test has started its level.
    engine::SceneObject* zone = nullptr;
    engine::SceneObject* hint = nullptr;
    engine::RigidBody* sphere = nullptr;
};

TEST_F(TutorialTest, HoldsTheAgentOnTheFirstTwoLevelsOnly) {
    // zero-based level index, whether the zone acts
    const std::pair<int, bool> cases[] = {{0, true}, {1, true}, {2, false}};
    for (const auto& [levelIndex, acts] : cases) {
        SCOPED_TRACE(levelIndex);
        start(levelIndex);
        EXPECT_FALSE(hint->activeSelf()) << "the hint is hidden before the first frame";
        EXPECT_EQ(zone->activeSelf(), acts) << "from the third level on the zone switches itself off";
        EXPECT_EQ(rollIntoTheZone(), acts);
        EXPECT_EQ(hint->activeSelf(), acts);
        if (acts) {
            const glm::vec3 heldAt = sphere->transform().position();
            // The sphere touches the 1 m deep zone before its centre is inside, hence the wide
            // tolerance.
            EXPECT_NEAR(heldAt.z, -4.0f, 1.0f) << "stopped where it reached the zone";
            frames(30);
            EXPECT_LT(glm::distance(sphere->transform().position(), heldAt), 1e-4f) << "held while pressed";
        }
        // Lifts the finger so that the next level in the loop does not begin with a press still
        // down.
        input().pointerUp();
        frames(1);
    }
}

TEST_F(TutorialTest, AColliderWithoutThePlayerTagDoesNothing) {
    start(0);
    engine::SceneObject* ball = rt().createObject("Ball");
    // Above the zone's box, which reaches x = 20 and y = 2, and clear of the agent's path at x =
    // 0. Resting on the ground the ball's centre is at its radius, 0.3, which is why y < 0.5
    // proves the fall is over.
    ball->transform().setPosition({5.0f, 3.0f, -4.0f});
    ball->addComponent<engine::RigidBody>();
    ball->addComponent<engine::SphereShape>()->setRadius(0.3f);
    frames(60);
    ASSERT_LT(ball->transform().position().y, 0.5f) << "the ball fell through the zone";
    EXPECT_FALSE(tutorial()->isIn());
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(rollIntoTheZone()) << "the zone still waits for the agent";
}

// The release that lets the agent go is the agent's throw; a drag while held still steers.
TEST_F(TutorialTest, ADragWhileHeldTurnsTheAgentWhichLeavesThatWayOnTheRelease) {
    start(0);
    ASSERT_TRUE(rollIntoTheZone());
    const float angleHeld = agent()->moveAngle;
    // A drag to the right, a tenth of the screen's width a frame, turns the heading from +Z toward +X.
    for (int i = 1; i <= 4; ++i) {
        input().pointerMove(kScreenMiddle + glm::vec2(54.0f * static_cast<float>(i), 0.0f));
        frames(1);
    }
    EXPECT_LT(agent()->moveAngle, angleHeld - 0.2f);
    // Kept from before the release, to compare with the way the sphere really travels afterwards.
    const glm::vec3 heading = agent()->desiredVelocity;
    ASSERT_GT(heading.x, 0.2f);
    EXPECT_TRUE(sphere->kinematic()) << "still held while the finger is down";

    input().pointerUp();
    frames(1);
    EXPECT_FALSE(sphere->kinematic());
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(zone->activeSelf()) << "the tutorial is over";
    const glm::vec3 releasedAt = sphere->transform().position();
    frames(30);
    EXPECT_FALSE(rt().findAll<Gameplay::Bomb>().empty()) << "the same release threw a bomb";
    glm::vec3 moved = sphere->transform().position() - releasedAt;
    // Only the ground direction counts. A dot product above 0.95 allows about 18 degrees between
    // the heading and the path.
    moved.y = 0.0f;
    ASSERT_GT(glm::length(moved), 1.0f);
    EXPECT_GT(glm::dot(glm::normalize(moved), glm::normalize(glm::vec3(heading.x, 0.0f, heading.z))), 0.95f);
    EXPECT_EQ(model().State, GameState::Game);
}

TEST_F(TutorialTest, AnAgentKilledWhileHeldStaysWhereItsDeathLeftIt) {
    start(0);
    ASSERT_TRUE(rollIntoTheZone());
    // Death comes before the release, so the zone sees the pointer go up with a dead agent: it
    // still ends the tutorial but leaves the body kinematic.
    agent()->Kill();
    input().pointerUp();
    frames(1);
    EXPECT_TRUE(sphere->kinematic()) << "the dead agent's sphere is not let go";
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(zone->activeSelf());
    EXPECT_EQ(model().State, GameState::LevelFailed);
}

// The pointer is read as the agent reads it: a press the UI took is not the release the zone waits for.
TEST_F(TutorialTest, AReleaseTheUiTookDoesNotLetTheAgentGo) {
    // Written out instead of calling start(), whose level has no UI strip.
    play({.enemies = 1, .tutorial = true, .uiStrip = true});
    zone = object("TutorialZone");
    hint = object("TutorialHint");
    sphere = agent()->movement->getComponent<engine::RigidBody>();
    controller().BeginGame();
    frames(1);
    // Put into the zone by hand, so the agent is held without a press and the first press of the
    // test is the one on the strip.
    sphere->transform().setPosition({0.0f, 0.5f, -4.0f});
    frames(2);
    ASSERT_TRUE(sphere->kinematic());

    const glm::vec2 onTheStrip{100.0f, 960.0f};
    input().pointerDown(onTheStrip);
    frames(2);
    input().pointerUp();
    frames(2);
    EXPECT_TRUE(sphere->kinematic());
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_TRUE(rt().findAll<Gameplay::Bomb>().empty()) << "the agent did not throw either";

    // The same gesture off the strip frees the agent, which shows that the zone was still waiting.
    input().pointerDown(kScreenMiddle);
    frames(1);
    input().pointerUp();
    frames(1);
    EXPECT_FALSE(sphere->kinematic());
    EXPECT_FALSE(zone->activeSelf());
}

} // namespace
