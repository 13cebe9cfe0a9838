#include "game/Bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/data/Assets.h"
#include "engine/core/loop/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/Gameplay/Enemy/EnemyController.h"
#include "game/Models/GameModel.h"
#include "support/AgentFixture.h"
#include "support/RuntimeWith.h"
#include "support/TempFolder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

glm::vec3 flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

// The bot against the agent of agent_fixture on floors built per test, with enemies that are bare
// EnemyControllers (their place is all the bot reads), in a runtime with the game's frame systems and
// a game model in the Game state.
class AutoPlayerTest : public ::testing::Test {
protected:
    AutoPlayerTest() {
        game::registerGameTypes();
        data.write(std::string("templates/") + agent_fixture::kBombTemplate + ".json",
                   agent_fixture::bombTemplateJson(0.3f));
        model = rt.assets().add<Models::GameModel>("GameModel");
        model->State = Models::GameState::Game;
    }

    // A floor slab whose top is at y = 0, centred at (x, z).
    void slab(float x, float z, float width, float depth) {
        engine::SceneObject* floor = rt.createObject("Slab");
        floor->transform().setPosition({x, -0.5f, z});
        floor->addComponent<engine::BoxShape>()->setSize({width, 1.0f, depth});
    }
    Gameplay::EnemyController* enemy(const glm::vec3& at) {
        engine::SceneObject* o = rt.createObject("Enemy");
        o->transform().setPosition(at);
        return o->addComponent<Gameplay::EnemyController>();
    }
    void agent(float sensitivity = 5.0f) {
        s = agent_fixture::buildAgent(rt, glm::vec3(0.0f), [sensitivity](Gameplay::AgentController& a) {
            a.sensitivity = sensitivity;
            a.spawnBombDelay = 0.6f;
            a.throwDelay = 0.15f;
            a.bombMoveDuration = 0.15f;
        });
    }

    // Throws the agent accepted, with where the target stood relative to the sphere at that moment.
    struct Throw {
        float distance;
        float cosine; // between the character's facing and the way to the target
    };
    std::vector<Throw> play(float seconds, const engine::Component* target) {
        std::vector<Throw> throws;
        float lastThrow = s.agent->lastBombSpawnTime;
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            rt.step(kFrame);
            if (s.agent->lastBombSpawnTime != lastThrow) {
                lastThrow = s.agent->lastBombSpawnTime;
                const glm::vec3 way = flat(target->transform().position() - s.sphere->transform().position());
                const glm::vec3 facing = glm::normalize(flat(s.view->transform().forward()));
                throws.push_back({glm::length(way), glm::dot(facing, glm::normalize(way))});
            }
        }
        return throws;
    }
    Bot::AutoPlayer& bot() { return Bot::AutoPlayer::of(rt); }
    glm::vec3 heading() const { return glm::normalize(flat(s.agent->desiredVelocity)); }

    testing_support::TempFolder data{testing_support::TempFolder::Role::AppData, "bot"};
    testing_support::RuntimeWith<engine::Input, engine::PhysicsWorld, engine::Tweens, engine::AnimationSystem,
                                 engine::AudioSystem, engine::UiSystem, Bot::AutoPlayer>
        rt;
    Models::GameModel* model = nullptr;
    agent_fixture::AgentScene s;
};

// It turns the agent toward the nearest enemy still alive (the nearer, dead one is passed over) and its
// accepted throws include one made with that enemy in range in front. The finger turns in strokes (each
// lift may throw a bomb the wrong way): a low sensitivity needs whole strokes for its turn, a high one
// short strokes, each turning the agent by strokeTurn at most.
class AutoPlayerSteering : public AutoPlayerTest, public ::testing::WithParamInterface<float> {};

TEST_P(AutoPlayerSteering, HeadsForTheNearestLivingEnemyAndThrowsAtItInReach) {
    const float sensitivity = GetParam();
    slab(0.0f, 0.0f, 200.0f, 200.0f);
    agent(sensitivity);
    enemy({8.0f, 0.0f, 0.0f})->SetState(Gameplay::EnemyController::State::Dead);
    Gameplay::EnemyController* target = enemy({-30.0f, 0.0f, 15.0f});
    bot().setOn(true);

    float largestTurn = 0.0f;
    std::vector<Throw> throws;
    for (int i = 0; i < 90; ++i) {
        const float before = s.agent->moveAngle;
        const std::vector<Throw> frame = play(kFrame, target);
        throws.insert(throws.end(), frame.begin(), frame.end());
        largestTurn = std::max(largestTurn, std::abs(s.agent->moveAngle - before));
    }
    EXPECT_LE(largestTurn, glm::radians(bot().settings.strokeTurn) + 1e-4f) << "no frame swings the heading";
    const glm::vec3 way =
        glm::normalize(flat(target->transform().position() - s.sphere->transform().position()));
    EXPECT_GT(glm::dot(heading(), way), 0.99f) << "turned toward the living enemy";

    const std::vector<Throw> more = play(3.0f, target);
    throws.insert(throws.end(), more.begin(), more.end());
    bool aimed = false;
    for (const Throw& t : throws) {
        aimed = aimed || (t.distance <= bot().settings.throwRange &&
                          t.cosine >= std::cos(glm::radians(bot().settings.throwCone)));
    }
    EXPECT_TRUE(aimed) << throws.size() << " throws, none at the enemy in reach";
}

INSTANTIATE_TEST_SUITE_P(Sensitivities, AutoPlayerSteering, ::testing::Values(5.0f, 120.0f));

// The floor ends 10 m ahead and the enemy waits on a slab beyond a 6 m gap, straight ahead: the bot rolls
// toward it, turns away at the edge and stays on the floor.
TEST_F(AutoPlayerTest, DoesNotRollOffAnEdgeBetweenTheAgentAndAnEnemyBeyondAGap) {
    slab(0.0f, 0.0f, 40.0f, 20.0f); // x from -20 to 20, z from -10 to 10
    slab(0.0f, 22.0f, 8.0f, 8.0f);  // z from 18 to 26
    agent();
    Gameplay::EnemyController* target = enemy({0.0f, 0.0f, 22.0f});
    bot().setOn(true);

    float furthest = 0.0f;
    float lowest = 1.0f;
    for (int i = 0; i < 480; ++i) {
        rt.step(kFrame);
        furthest = std::max(furthest, s.sphere->transform().position().z);
        lowest = std::min(lowest, s.sphere->transform().position().y);
    }
    EXPECT_FALSE(s.agent->isDead());
    EXPECT_GT(lowest, 0.4f) << "the sphere left the floor";
    EXPECT_GT(furthest, 5.0f) << "it went for the enemy";
    EXPECT_FALSE(target->isDead());
}

// Just after a throw, inside a gunman's reach, it turns away from him rather than rolling on into his
// fire; once it can throw again it comes back for him.
TEST_F(AutoPlayerTest, BetweenThrowsItBacksOutOfTheGunmansReach) {
    slab(0.0f, 0.0f, 200.0f, 200.0f);
    agent(120.0f);
    Gameplay::EnemyController* gunman = enemy({0.0f, 0.0f, 10.0f});
    gunman->attackDistance = 14.0f;
    s.agent->spawnBombDelay = 1.5f;    // long enough for the strokes to turn it right round
    s.agent->lastBombSpawnTime = 0.0f; // a throw has just left: the next one waits spawnBombDelay
    bot().setOn(true);

    play(1.2f, gunman);
    const glm::vec3 toGunman =
        glm::normalize(flat(gunman->transform().position() - s.sphere->transform().position()));
    EXPECT_LT(glm::dot(heading(), toGunman), -0.5f) << "heading away while the throw cools down";

    play(2.5f, gunman);
    const glm::vec3 back =
        glm::normalize(flat(gunman->transform().position() - s.sphere->transform().position()));
    EXPECT_GT(glm::dot(heading(), back), 0.9f) << "back toward him once it can throw";
}

// Off, it leaves the pointer alone; turned off while holding, it lifts its finger.
TEST_F(AutoPlayerTest, OffItTouchesNothingAndTurningItOffLiftsTheFinger) {
    slab(0.0f, 0.0f, 200.0f, 200.0f);
    agent();
    enemy({0.0f, 0.0f, 30.0f});
    play(0.5f, s.agent);
    EXPECT_FALSE(engine::Input::of(rt).pointerHeld());
    EXPECT_LT(glm::length(flat(s.movement->Velocity())), 0.01f);

    bot().setOn(true);
    rt.step(kFrame);
    rt.step(kFrame);
    EXPECT_TRUE(engine::Input::of(rt).pointerHeld());
    bot().setOn(false);
    rt.step(kFrame);
    EXPECT_FALSE(engine::Input::of(rt).pointerHeld());
}

} // namespace
