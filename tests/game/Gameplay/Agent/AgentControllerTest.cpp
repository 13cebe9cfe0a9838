#include "game/Gameplay/Agent/AgentController.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/base/Connection.h"
#include "engine/core/loop/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/Gameplay/Combat/Bomb.h"
#include "support/AgentFixture.h"
#include "support/RuntimeWith.h"
#include "support/TempFolder.h"

namespace {

using Gameplay::AgentController;
using Gameplay::MovementState;

constexpr float kAgentFrame = 1.0f / 60.0f;
constexpr float kAhead = 1.5707964f; // π/2
constexpr glm::vec2 kMiddle{540.0f, 960.0f};

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The agent of agent_fixture on a floor, in a runtime with the game's frame systems, on a 1080 × 1920
// screen (one screen unit is 540 pixels across). Its bomb template lives in a temporary app data folder.
class AgentControllerTest : public ::testing::Test {
protected:
    AgentControllerTest() {
        game::registerGameTypes();
        data.write(std::string("templates/") + agent_fixture::kBombTemplate + ".json",
                   agent_fixture::bombTemplateJson());
        agent_fixture::buildFloor(rt);
    }

    template <class Configure> void build(const glm::vec3& origin, Configure&& configure) {
        s = agent_fixture::buildAgent(rt, origin, configure);
        killed = s.agent->OnKilled.connect([this](AgentController&) { ++kills; });
    }
    void build(const glm::vec3& origin = glm::vec3(0.0f)) {
        build(origin, [](AgentController&) {});
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt.step(kAgentFrame);
        }
    }
    void seconds(float t) { frames(static_cast<int>(std::lround(t / kAgentFrame))); }
    engine::Input& input() { return engine::Input::of(rt); }
    // A press and its release a frame later, where nothing of the UI lies.
    void tap() {
        input().pointerDown(kMiddle);
        frames(1);
        input().pointerUp();
        frames(1);
    }
    std::vector<Gameplay::Bomb*> bombs() const { return rt.findAll<Gameplay::Bomb>(); }
    glm::vec3 groundVelocity() const { return s.movement->Velocity() * glm::vec3(1, 0, 1); }
    engine::Color flash() const { return s.renderer->drawnMaterial()->color("_Color2"); }

    testing_support::TempFolder data{testing_support::TempFolder::Role::AppData, "agent"};
    testing_support::RuntimeWith<engine::Input, engine::PhysicsWorld, engine::Tweens, engine::AnimationSystem,
                                 engine::AudioSystem, engine::UiSystem>
        rt;
    agent_fixture::AgentScene s;
    engine::Connection killed;
    int kills = 0;
};

TEST_F(AgentControllerTest, CreationTakesItsPartsAndStartsWithFullHealthAndAHiddenBar) {
    build();
    EXPECT_FLOAT_EQ(s.agent->health, 100.0f);
    EXPECT_FALSE(s.agent->isDead());
    EXPECT_FLOAT_EQ(s.agent->moveAngle, kAhead);
    expectNear(s.agent->desiredVelocity, {0.0f, 0.0f, 1.0f}, 1e-6f);
    EXPECT_FLOAT_EQ(s.healthBar->value(), 1.0f);
    EXPECT_TRUE(s.healthBar->hidden());
    // Its own copy of the material, so its flash tints nobody else.
    EXPECT_TRUE(s.renderer->hasMaterialInstance());
    EXPECT_NE(s.renderer->drawnMaterial(), s.sharedMaterial);
    frames(1);
    expectNear(s.agent->position(), s.view->transform().position() + glm::vec3(0.0f, 1.5f, 0.0f), 1e-5f);
}

TEST_F(AgentControllerTest, ThePressStartsItRollingAheadAndADragToTheRightTurnsItClockwise) {
    build();
    seconds(0.5f);
    EXPECT_LT(glm::length(groundVelocity()), 0.01f) << "nothing steers before a touch";

    input().pointerDown(kMiddle);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(s.agent->moveAngle, kAhead) << "the press frame moves nothing";
    EXPECT_GT(s.movement->Velocity().z, 8.0f);
    EXPECT_NEAR(s.movement->Velocity().x, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(s.animator->GetFloat("speed"), glm::length(s.movement->Velocity()));
    EXPECT_TRUE(s.animator->GetBool("onGround"));
    EXPECT_FALSE(s.animator->GetBool("Steep"));

    // Half a screen to the right in one frame: the heading turns from +Z toward +X.
    input().pointerMove({1080.0f, 960.0f});
    frames(1);
    EXPECT_NEAR(s.agent->moveAngle, kAhead - 5.0f * kAgentFrame, 1e-5f);
    // Still held but not moved: no more turning. Released: it keeps rolling where it was turned.
    frames(5);
    input().pointerUp();
    seconds(1.5f);
    const glm::vec3 heading(std::cos(s.agent->moveAngle), 0.0f, std::sin(s.agent->moveAngle));
    EXPECT_NEAR(s.agent->moveAngle, kAhead - 5.0f * kAgentFrame, 1e-5f);
    expectNear(s.agent->desiredVelocity, heading, 1e-6f);
    EXPECT_GT(s.movement->Velocity().x, 0.5f);
    EXPECT_GT(glm::length(groundVelocity()), 9.5f) << "letting go does not stop it";

    // The character stands on the contact point and has turned toward the heading; the camera target
    // follows it at its offset, turned only about up.
    const glm::vec3 sphereCentre = s.sphere->transform().position();
    expectNear(s.view->transform().position(), sphereCentre - glm::vec3(0.0f, 0.5f, 0.0f), 0.02f);
    expectNear(s.view->transform().forward(), heading, 0.01f);
    expectNear(s.cameraTarget->transform().position(), s.view->transform().position() + glm::vec3(0, 8, -6),
               1e-4f);
    EXPECT_NEAR(s.cameraTarget->transform().localEulerAngles().y, s.view->transform().localEulerAngles().y,
                1e-3f);
    EXPECT_NEAR(s.cameraTarget->transform().localEulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(AgentControllerTest, ASecondReleaseWithinTheSpawnDelayNeitherFiresThrowNorSpawns) {
    build();
    tap();
    EXPECT_TRUE(s.animator->GetTrigger("Throw")) << "the release frame fires the throw";
    EXPECT_FALSE(s.agent->throwBomb) << "a one-frame flag";
    EXPECT_EQ(s.sounds->oneShotCount(), 1);
    s.animator->ResetTrigger("Throw");

    seconds(0.4f); // 0.43 s after the first release: inside the 1 s delay
    tap();
    EXPECT_FALSE(s.animator->GetTrigger("Throw"));
    seconds(1.0f);
    EXPECT_EQ(bombs().size(), 1u);
    EXPECT_EQ(s.sounds->oneShotCount(), 1);

    tap(); // 1.5 s after the first: accepted again
    EXPECT_TRUE(s.animator->GetTrigger("Throw"));
    seconds(0.4f);
    EXPECT_EQ(bombs().size(), 2u);
}

TEST_F(AgentControllerTest, TheBombIsCarriedUnderTheParentMovedToThePointAndThrownAlongTheView) {
    // The character faces +X (and keeps facing it, untouched), so the throw's forward goes to world +X.
    build(glm::vec3(0.0f), [](AgentController& a) {
        a.view->transform().setLocalRotation(engine::Rotation::fromEuler({0.0f, 90.0f, 0.0f}));
    });
    s.agent->SpawnBomb();
    EXPECT_TRUE(bombs().empty()) << "the bomb comes after the throw delay";
    int waited = 0;
    while (bombs().empty() && waited++ < 60) {
        frames(1);
    }
    ASSERT_EQ(bombs().size(), 1u);
    EXPECT_NEAR(waited * kAgentFrame, 0.3f - kAgentFrame, kAgentFrame + 1e-4f) << "0.3 s after the release";

    // Just cloned: under the parent with the carried bomb's local pose, kinematic; the head's visual is
    // shrunk to nothing.
    engine::SceneObject& bomb = bombs()[0]->sceneObject();
    engine::RigidBody* body = bomb.getComponent<engine::RigidBody>();
    EXPECT_EQ(bomb.transform().parent(), &s.spawnParent->transform());
    EXPECT_TRUE(body->kinematic());
    expectNear(bomb.transform().localPosition(), {0.0f, 0.3f, 0.0f}, 1e-5f);
    expectNear(bomb.transform().localScale(), glm::vec3(0.8f), 1e-5f);
    EXPECT_NEAR(
        engine::Rotation::angle(bomb.transform().localRotation(), s.bombHead->transform().localRotation()),
        0.0f, 1e-3f);
    expectNear(s.head->transform().localScale(), glm::vec3(0.0f), 1e-6f);

    // Moving toward the point (in the parent's space) while carried.
    frames(6);
    EXPECT_EQ(bomb.transform().parent(), &s.spawnParent->transform());
    EXPECT_TRUE(body->kinematic());
    const glm::vec3 goal =
        s.spawnParent->transform().inverseTransformPoint(s.movePoint->transform().position());
    const float left = glm::length(goal - bomb.transform().localPosition());
    EXPECT_GT(left, 0.01f);
    EXPECT_LT(left, glm::length(goal - glm::vec3(0.0f, 0.3f, 0.0f)));

    // Released at the point: detached where it is, dynamic, and at the next physics step its velocity
    // grows by throwForce turned by the view × the step (plus a step of gravity).
    int moving = 0;
    while (bomb.transform().parent() && moving++ < 30) {
        frames(1);
    }
    ASSERT_EQ(bomb.transform().parent(), nullptr);
    EXPECT_FALSE(body->kinematic());
    expectNear(bomb.transform().position(), s.movePoint->transform().position(), 1e-3f);
    const double releasedAt = rt.time().fixedTime();
    while (rt.time().fixedTime() == releasedAt) {
        frames(1);
    }
    const float dt = rt.time().fixedDeltaTime();
    expectNear(body->velocity(), glm::vec3(500.0f, 250.0f, 0.0f) * dt + glm::vec3(0.0f, -9.81f, 0.0f) * dt,
               0.02f);

    // The carried bomb grows back (OutBack over 0.5 s) once the spawn delay has passed.
    seconds(1.3f);
    expectNear(s.head->transform().localScale(), glm::vec3(1.0f), 1e-4f);
}

TEST_F(AgentControllerTest, TheThrowCallComesWhileTheGameIsPausedAndNotAfterTheAgentIsGone) {
    build();
    rt.time().setTimeScale(0.0f);
    tap();
    seconds(0.4f);
    ASSERT_EQ(bombs().size(), 1u) << "the delayed call runs on real time";
    EXPECT_EQ(bombs()[0]->sceneObject().transform().parent(), &s.spawnParent->transform())
        << "the move runs on game time: carried while paused";

    rt.time().setTimeScale(1.0f);
    seconds(1.1f);
    tap();
    rt.destroy(s.root);
    seconds(0.5f);
    EXPECT_EQ(bombs().size(), 1u) << "an agent that is gone throws nothing";
}

TEST_F(AgentControllerTest, APressOnTheUiNeitherSteersNorThrows) {
    build();
    // A button over the bottom fifth of the screen, one canvas unit a pixel.
    engine::SceneObject* ui = rt.createObject("UI");
    ui->addComponent<engine::UiRect>();
    ui->addComponent<engine::Canvas>()->scale = engine::CanvasScale::ConstantPixels;
    engine::SceneObject* button = agent_fixture::child(rt, ui, "Button");
    auto* rect = button->addComponent<engine::UiRect>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 0.2f};
    rect->sizeDelta = {0.0f, 0.0f};
    button->addComponent<engine::UiImage>();
    button->addComponent<engine::UiButton>();

    input().pointerDown({540.0f, 200.0f});
    frames(5);
    input().pointerMove({1000.0f, 200.0f});
    frames(5);
    input().pointerUp();
    seconds(0.5f);
    EXPECT_FLOAT_EQ(s.agent->moveAngle, kAhead);
    EXPECT_LT(glm::length(groundVelocity()), 0.01f);
    EXPECT_FALSE(s.animator->GetTrigger("Throw"));
    EXPECT_TRUE(bombs().empty());
}

TEST_F(AgentControllerTest, AHitKnocksBackAndFlashesWhiteAndBackOnItsOwnMaterial) {
    build();
    frames(1);
    s.agent->Hit(10.0f, nullptr, {0.0f, 0.0f, 3.0f});
    s.agent->Hit(10.0f, nullptr, {3.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(s.agent->health, 80.0f);
    expectNear(s.movement->pushBackVelocity, {-1.0f, 0.0f, -1.0f}, 1e-6f); // unit directions, summed
    EXPECT_EQ(s.sounds->oneShotCount(), 2);
    EXPECT_EQ(flash(), (engine::Color{0.0f, 0.0f, 0.0f, 0.0f}));

    // time after the hit (frames), and the red channel of "_Color2": to white in 0.1 s, back in 0.1 s
    struct Sample {
        int frame;
        float low;
        float high;
    };
    const Sample samples[] = {{3, 0.2f, 0.95f}, {6, 0.99f, 1.0f}, {9, 0.2f, 0.95f}, {12, 0.0f, 0.01f}};
    int at = 0;
    for (const Sample& sample : samples) {
        frames(sample.frame - at);
        at = sample.frame;
        SCOPED_TRACE(sample.frame);
        const engine::Color c = flash();
        EXPECT_GE(c.r, sample.low);
        EXPECT_LE(c.r, sample.high);
        EXPECT_FLOAT_EQ(c.a, c.r);
    }
    frames(6);
    EXPECT_EQ(flash(), (engine::Color{0.0f, 0.0f, 0.0f, 0.0f})) << "two loops, then it stays put";
    EXPECT_EQ(s.sharedMaterial->color("_Color2"), (engine::Color{0.0f, 0.0f, 0.0f, 0.0f}))
        << "the shared material is never touched";
    EXPECT_FLOAT_EQ(s.healthBar->value(), 0.8f);
    EXPECT_FALSE(s.healthBar->hidden());

    // A hit during a flash starts it again from black.
    s.agent->Hit(1.0f, nullptr, {0.0f, 0.0f, 1.0f});
    frames(6);
    s.agent->Hit(1.0f, nullptr, {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(flash(), (engine::Color{0.0f, 0.0f, 0.0f, 0.0f}));
    frames(6);
    EXPECT_GT(flash().r, 0.99f);
}

TEST_F(AgentControllerTest, HitsThatUseUpTheHealthKillItOnceAndLaterHitsDoNothing) {
    // the damages of the hits of one physics step, the knock-back they leave (-z per living hit), and
    // the sounds played (each hit on the living, then the death)
    struct Case {
        std::vector<float> damages;
        float push;
        int sounds;
    };
    const Case cases[] = {
        {{100.0f}, -1.0f, 2},       // exactly to 0
        {{60.0f, 40.0f}, -2.0f, 3}, // to exactly 0 in two
        {{100.0f, 5.0f}, -1.0f, 2}, // the second bullet finds it dead
        {{150.0f}, -1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damages.size() * 1000 + static_cast<size_t>(c.damages[0]));
        if (s.root) {
            rt.destroy(s.root);
            frames(1);
        }
        kills = 0;
        build();
        frames(2);
        for (float damage : c.damages) {
            s.agent->Hit(damage, nullptr, {0.0f, 0.0f, 1.0f});
        }
        EXPECT_TRUE(s.agent->isDead());
        EXPECT_FLOAT_EQ(s.agent->health, 0.0f);
        EXPECT_EQ(kills, 1);
        EXPECT_EQ(s.movement->pushBackVelocity, glm::vec3(0.0f, 0.0f, c.push));
        EXPECT_EQ(s.sounds->oneShotCount(), c.sounds);
        EXPECT_TRUE(s.ragdoll->ragdollEnabled()) << "the ragdoll is on";
        EXPECT_FALSE(s.movement->enabled());
        EXPECT_TRUE(s.body->kinematic());
        EXPECT_FLOAT_EQ(s.healthBar->value(), 0.0f) << "the bar shows the death, not the last hit but one";
        s.agent->Kill();
        EXPECT_EQ(kills, 1);
        EXPECT_EQ(s.sounds->oneShotCount(), c.sounds);
    }
}

TEST_F(AgentControllerTest, TheDeadStopTheirFrameTheyNeitherSteerNorThrow) {
    build();
    frames(2);
    s.agent->Kill();
    const glm::vec3 viewAt = s.view->transform().position();
    input().pointerDown(kMiddle);
    frames(2);
    input().pointerMove({1080.0f, 960.0f});
    frames(2);
    input().pointerUp();
    seconds(0.5f);
    EXPECT_FLOAT_EQ(s.agent->moveAngle, kAhead);
    EXPECT_FALSE(s.animator->GetTrigger("Throw"));
    EXPECT_TRUE(bombs().empty());
    EXPECT_EQ(s.view->transform().position(), viewAt);
    EXPECT_EQ(kills, 1);
}

TEST_F(AgentControllerTest, FallingBelowTheKillHeightKillsAtFullHealth) {
    build({0.0f, 0.0f, 150.0f}); // beyond the floor's edge; kill height 5 m below
    seconds(0.5f);
    EXPECT_FALSE(s.agent->isDead());
    EXPECT_FLOAT_EQ(s.agent->health, 100.0f);
    seconds(1.0f);
    EXPECT_TRUE(s.agent->isDead());
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(s.agent->health, 0.0f);
    EXPECT_LT(s.sphere->transform().position().y, -5.0f);
    EXPECT_GT(s.sphere->transform().position().y, -6.0f) << "killed in the frame it got there";
}

TEST_F(AgentControllerTest, FlyingItStandsAtTheSphereCentreOffTheGroundAndCountsItsAirTime) {
    build({0.0f, 3.0f, 0.0f}); // 3 m above the floor
    seconds(0.3f);
    EXPECT_EQ(s.movement->State(), MovementState::Air);
    expectNear(s.view->transform().position(), s.sphere->transform().position(), 1e-5f);
    EXPECT_FALSE(s.animator->GetBool("onGround"));
    EXPECT_GT(s.animator->GetFloat("fallingTime"), 0.25f);

    seconds(1.0f); // landed (a fall of 3 m takes 0.78 s)
    EXPECT_TRUE(s.animator->GetBool("onGround"));
    expectNear(s.view->transform().position(), s.sphere->transform().position() - glm::vec3(0, 0.5f, 0),
               0.02f);
    const float airTime = s.agent->fallingTime;
    EXPECT_NEAR(airTime, 0.78f, 0.1f);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(s.agent->fallingTime, airTime) << "kept after landing";
}

TEST_F(AgentControllerTest, AfterTheGameEndsInputIsIgnoredWhileTheAnimatorIsStillDriven) {
    build();
    input().pointerDown(kMiddle);
    seconds(0.8f);
    input().pointerMove({800.0f, 960.0f});
    frames(1);
    input().pointerUp();
    seconds(1.2f);
    const float angle = s.agent->moveAngle;
    const glm::vec3 facing = s.view->transform().forward();
    const float rolling = s.animator->GetFloat("speed");
    ASSERT_GT(rolling, 8.0f);
    s.animator->ResetTrigger("Throw");

    s.agent->OnGameEnd();
    input().pointerDown(kMiddle);
    frames(1);
    input().pointerMove({1080.0f, 960.0f});
    frames(5);
    input().pointerUp();
    seconds(2.0f);
    EXPECT_FLOAT_EQ(s.agent->moveAngle, angle);
    EXPECT_FALSE(s.animator->GetTrigger("Throw"));
    EXPECT_EQ(bombs().size(), 1u) << "only the bomb of the earlier release";
    expectNear(s.view->transform().forward(), facing, 1e-3f);
    EXPECT_LT(s.animator->GetFloat("speed"), 0.5f) << "the animator hears it slow down to rest";
    EXPECT_FLOAT_EQ(s.animator->GetFloat("speed"), glm::length(s.movement->Velocity()));
    EXPECT_FALSE(s.agent->isDead());
}

TEST_F(AgentControllerTest, AnExplosionKicksItUpwardOncePerCall) {
    // calls in one frame, and the upward speed they add at jump force 3
    struct Case {
        int calls;
        float kick;
    };
    const Case cases[] = {{1, 3.0f}, {2, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        if (s.root) {
            rt.destroy(s.root);
            frames(1);
        }
        build(glm::vec3(0.0f), [](AgentController& a) { a.jumpForce = 3.0f; });
        seconds(0.5f);
        const float before = s.body->velocity().y;
        for (int i = 0; i < c.calls; ++i) {
            s.agent->OnExploded({0.0f, 0.0f, 3.0f}, 500.0f, 5.0f);
        }
        EXPECT_NEAR(s.body->velocity().y - before, c.kick, 1e-4f);
        EXPECT_FALSE(s.agent->isDead()) << "explosions do not hurt it";
        EXPECT_FLOAT_EQ(s.agent->health, 100.0f);
        // Not snapped back onto the floor: it rises to about v² / 2g above its resting height.
        float highest = 0.0f;
        for (int i = 0; i < 60; ++i) {
            frames(1);
            highest = std::max(highest, s.sphere->transform().position().y - 0.5f);
        }
        EXPECT_NEAR(highest, c.kick * c.kick / (2.0f * 9.81f), 0.1f);
    }
}

} // namespace
