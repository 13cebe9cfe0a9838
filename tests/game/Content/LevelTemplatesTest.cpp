#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/Controllers/GameController.h"
#include "game/GameBoot.h"
#include "game/Gameplay/Agent/AgentController.h"
#include "game/Gameplay/Enemy/EnemyController.h"
#include "game/Models/GameModel.h"
#include "support/PlaygroundGame.h"

namespace {

// The shipped level templates placed in the shipped playground (flat ground around the origin), with the
// game begun; the agent's sphere is put where each prop is tried.
class LevelTemplates : public PlaygroundGame {
protected:
    void SetUp() override {
        PlaygroundGame::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        rt().find<Controllers::GameController>()->BeginGame();
    }

    // An instance of the template at a spot of the open ground on the agent's left, turned by `yaw`.
    engine::SceneObject* place(const char* templateName, const glm::vec3& at, float yaw = 0.0f) {
        engine::SceneObject* o = rt().instantiate(templateName);
        EXPECT_NE(o, nullptr) << templateName;
        if (o) {
            o->transform().setPosition(at);
            o->transform().setEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
        }
        return o;
    }
    Models::GameModel& model() { return *rt().find<Controllers::GameController>()->GameModel(); }

    engine::LogCapture log;
};

TEST_F(LevelTemplates, AJumpPadLaunchesTheSpherePressesItsPlateAndSoundsOnce) {
    engine::SceneObject* pad = place("JumpPad", {-20.0f, 0.0f, 0.0f});
    engine::Transform* plate = pad->transform().find("Plate");
    ASSERT_NE(plate, nullptr);
    const float rest = plate->localPosition().y;
    roll({-20.0f, 0.5f, -2.0f}, {0.0f, 0.0f, 6.0f});
    float lowest = rest, highest = rest, fastestUp = 0.0f;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        lowest = std::min(lowest, plate->localPosition().y);
        highest = std::max(highest, plate->localPosition().y);
        fastestUp = std::max(fastestUp, body->velocity().y);
    }
    EXPECT_NEAR(fastestUp, 11.0f, 0.5f) << "the launch";
    EXPECT_LT(lowest, rest - 0.08f) << "the plate is pressed";
    EXPECT_GT(highest, rest + 0.2f) << "and springs up";
    EXPECT_EQ(pad->getComponent<engine::AudioSource>()->playCount(), 1);
    frames(30);
    EXPECT_NEAR(plate->localPosition().y, rest, 1e-3f) << "back at rest";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << testing::PrintToString(log.texts());
}

TEST_F(LevelTemplates, ABoostZonePushesAlongItsLaneWhicheverWayTheLevelTurnsIt) {
    struct Case {
        float yaw;
        glm::vec3 lane;
    };
    const Case cases[] = {{0.0f, {0, 0, 1}}, {90.0f, {1, 0, 0}}, {180.0f, {0, 0, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        engine::SceneObject* zone = place("BoostZone", {-20.0f, 0.0f, 0.0f}, c.yaw);
        // In at the agent's own 10 m/s at the zone's near end; half a second later it is at the far end.
        roll(glm::vec3(-20.0f, 0.5f, 0.0f) - c.lane * 3.0f, c.lane * 10.0f);
        frames(30);
        const glm::vec3 v = body->velocity();
        EXPECT_GT(glm::dot(v, c.lane), 15.0f) << "sped up toward the lane's end";
        EXPECT_LT(glm::length(v - c.lane * glm::dot(v, c.lane) - glm::vec3(0, v.y, 0)), 0.5f)
            << "not sideways";
        rt().destroy(zone);
        frames(1);
    }
}

TEST_F(LevelTemplates, ACoinPaysOnceChimesOnceAndIsGone) {
    engine::SceneObject* coin = place("Coin", {-20.0f, 1.0f, 0.0f});
    engine::Handle<engine::SceneObject> alive(coin);
    auto* chime = coin->getComponent<engine::AudioSource>();
    const int32_t before = model().LevelMoney;
    roll({-20.0f, 0.5f, -3.0f}, {0.0f, 0.0f, 8.0f});
    frames(60);
    EXPECT_FALSE(alive) << "collected and destroyed";
    EXPECT_EQ(model().LevelMoney, before + 1);

    // The chime while it flies: watch a second coin's source until the coin is gone.
    engine::SceneObject* second = place("Coin", {-20.0f, 1.0f, 4.0f});
    engine::Handle<engine::SceneObject> flying(second);
    chime = second->getComponent<engine::AudioSource>();
    roll({-20.0f, 0.5f, 1.0f}, {0.0f, 0.0f, 8.0f});
    int plays = 0;
    for (int i = 0; i < 60 && flying; ++i) {
        frames(1);
        if (flying) {
            plays = chime->playCount();
        }
    }
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(model().LevelMoney, before + 2);
}

TEST_F(LevelTemplates, ASliderPlatformSweepsItsSlabFromItsAnchorAndBack) {
    engine::SceneObject* slider = place("SliderPlatform", {-20.0f, 0.3f, 0.0f}, 90.0f);
    engine::Transform* slab = slider->transform().find("Platform");
    ASSERT_NE(slab, nullptr);
    // The template's sweep is 6 m along the anchor's +Z (here turned onto world +X) over 3 s, smoothed.
    const glm::vec3 start{-20.0f, 0.3f, 0.0f};
    frames(90);
    EXPECT_NEAR(glm::distance(slab->position(), start + glm::vec3(3.0f, 0, 0)), 0.0f, 0.25f) << "half way";
    frames(90);
    EXPECT_NEAR(glm::distance(slab->position(), start + glm::vec3(6.0f, 0, 0)), 0.0f, 0.25f) << "the far end";
    frames(180);
    EXPECT_NEAR(glm::distance(slab->position(), start), 0.0f, 0.25f) << "and back";
}

TEST_F(LevelTemplates, AGunmanShootsTheAgentPastHisOwnBody) {
    engine::SceneObject* gunman = place("Enemy", {0.0f, 0.0f, 9.0f}, 180.0f);
    auto* enemy = gunman->getComponent<Gameplay::EnemyController>();
    enemy->shootChance = 1.0f;
    enemy->OnGameBegin();
    auto* agent = rt().find<Gameplay::AgentController>();
    const float full = agent->currentHealth();
    frames(120);
    EXPECT_EQ(enemy->state(), Gameplay::EnemyController::State::Attack);
    EXPECT_LT(agent->currentHealth(), full) << "bullets leave through his own body and reach the agent";
    EXPECT_FALSE(enemy->isDead());
    // The left hand is put on the rifle by IK; the arm is too short to close the last centimetres while
    // the right arm is stretched out aiming, but it holds the rifle rather than hanging half a metre off.
    engine::Transform* hand =
        gunman->transform().find("View/Rig/Hips/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L");
    engine::Transform* grip =
        gunman->transform().find("View/Rig/Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R/Gun/LeftGrip");
    ASSERT_TRUE(hand && grip);
    EXPECT_LT(glm::distance(hand->position(), grip->position()), 0.25f);
}

} // namespace
