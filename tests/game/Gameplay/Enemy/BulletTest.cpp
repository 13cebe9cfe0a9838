#include "game/Gameplay/Enemy/Bullet.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/objects/Rotation.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/SphereShape.h"
#include "engine/render/TrailRenderer.h"
#include "game/EaseTween/Ease.h"
#include "support/EnemySceneTest.h"

namespace {

using Gameplay::Bullet;

class BulletTest : public EnemySceneTest {
protected:
    // A bullet cloned as a gun clones it: at `from`, heading along `heading`, with base speed `speed`.
    Bullet* fire(const glm::vec3& from, const glm::vec3& heading, float speed = 10.0f) {
        engine::SceneObject* o = rt.instantiate(enemy_fixture::kBulletTemplate);
        o->transform().setPositionAndRotation(from, engine::Rotation::lookRotation(heading));
        Bullet* b = o->getComponent<Bullet>();
        b->speed = speed;
        return b;
    }
    static engine::RigidBody& bodyOf(const Bullet* b) { return *b->getComponent<engine::RigidBody>(); }
    static bool trailShown(const Bullet* b) {
        return b->sceneObject()
            .getComponentInChildren<engine::TrailRenderer>(true)
            ->sceneObject()
            .activeSelf();
    }
    // A box 2 × 2 × 1 m centred at `at`; with a body of `mass` kg when mass > 0, static otherwise.
    engine::SceneObject* box(const char* name, const glm::vec3& at, float mass) {
        engine::SceneObject* o = rt.createObject(name);
        o->transform().setPosition(at);
        if (mass > 0.0f) {
            o->addComponent<engine::RigidBody>()->setMass(mass);
        }
        o->addComponent<engine::BoxShape>()->setSize({2.0f, 2.0f, 1.0f});
        return o;
    }
    engine::SceneObject* readyAgent(const glm::vec3& at) {
        agent = agent_fixture::buildAgent(rt, at);
        engine::SceneObject* torso = enemy_fixture::addTorso(rt, agent);
        frames(2);
        return torso;
    }

    agent_fixture::AgentScene agent;
};

TEST_F(BulletTest, ItLeavesAtOnePointThreeTimesItsSpeedAndEasesTowardPointSeven) {
    Bullet* b = fire({0.0f, 5.0f, 0.0f}, glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f)));
    const float k = EaseTween::Ease::Cubic::Out(0.02f);
    EXPECT_NEAR(k, 0.0588f, 1e-4f);
    float factor = 1.3f;
    for (int step = 1; step <= 60; ++step) {
        frames(1);
        SCOPED_TRACE(step);
        const glm::vec3 v = bodyOf(b).velocity();
        EXPECT_NEAR(glm::length(v), 10.0f * factor, 1e-3f);
        EXPECT_NEAR(v.x, v.z, 1e-4f) << "straight along its heading";
        EXPECT_NEAR(v.y, 0.0f, 1e-5f);
        factor = glm::mix(factor, 0.7f, k);
    }
    EXPECT_LT(b->extraVel(), 0.72f);
    EXPECT_GT(b->extraVel(), 0.7f);
}

TEST_F(BulletTest, ItIsDestroyedWhenItsLifetimeRunsOut) {
    writeBullet(10.0f, 0.5f);
    Bullet* b = fire({0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    engine::Handle<Bullet> handle(b);
    frames(24);
    EXPECT_TRUE(handle);
    frames(2);
    EXPECT_FALSE(handle);
}

// What the bullet strikes, and what is left of it and of what it struck.
TEST_F(BulletTest, AWallLeavesItLiveWhileABodyIsPushedAwayAndSpendsIt) {
    // A static wall: it stays live and keeps pressing on.
    box("Wall", {0.0f, 5.0f, 3.0f}, 0.0f);
    Bullet* atWall = fire({0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    frames(20);
    EXPECT_FLOAT_EQ(atWall->damage, 10.0f);
    EXPECT_TRUE(trailShown(atWall));
    EXPECT_LT(atWall->transform().position().z, 2.5f) << "still in front of the wall";

    // The same shot at a crate, and at a twin crate by a ball that is no bullet, given the bullet's
    // speed at every step: the bullet adds a push of 15 times the contact's impulse, away from where it
    // came from, which is 30 % more speed than the contact alone gives (15 × 0.02 s).
    engine::SceneObject* crate = box("Crate", {10.0f, 5.0f, 3.0f}, 5.0f);
    engine::SceneObject* twin = box("Twin", {20.0f, 5.0f, 3.0f}, 5.0f);
    crate->getComponent<engine::RigidBody>()->setUseGravity(false);
    twin->getComponent<engine::RigidBody>()->setUseGravity(false);
    Bullet* atCrate = fire({10.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    engine::SceneObject* ball = rt.createObject("Ball");
    ball->transform().setPosition({20.0f, 5.0f, 0.0f});
    auto* ballBody = ball->addComponent<engine::RigidBody>();
    ballBody->setMass(0.1f);
    ballBody->setUseGravity(false);
    ball->addComponent<engine::SphereShape>()->setRadius(0.15f);
    for (int i = 0; i < 30 && !atCrate->spent(); ++i) {
        ballBody->setVelocity({0.0f, 0.0f, atCrate->speed * atCrate->extraVel()});
        frames(1);
    }
    ASSERT_TRUE(atCrate->spent());
    EXPECT_FALSE(trailShown(atCrate));
    frames(1);
    const float pushed = crate->getComponent<engine::RigidBody>()->velocity().z;
    const float plain = twin->getComponent<engine::RigidBody>()->velocity().z;
    EXPECT_GT(plain, 0.0f);
    EXPECT_NEAR(pushed, plain * 1.3f, plain * 0.1f);
}

TEST_F(BulletTest, ALiveBulletHurtsTheAgentAndKnocksItAwayOnceWhileASpentOneDoesNothingToIt) {
    engine::SceneObject* torso = readyAgent({0.0f, 0.0f, 5.0f});
    const float height = torso->transform().position().y;
    Bullet* b = fire({0.0f, height, 0.0f}, {0.0f, 0.0f, 1.0f});
    for (int i = 0; i < 30 && agent.agent->health == 100.0f; ++i) {
        frames(1);
    }
    EXPECT_FLOAT_EQ(agent.agent->health, 90.0f);
    EXPECT_LE(b->damage, 0.0f);
    EXPECT_FALSE(trailShown(b));
    // The sphere takes it at its next step: one unit along the bullet's flight, away from the shooter.
    EXPECT_NEAR(agent.movement->pushBackVelocity.z, 1.0f, 1e-4f);
    frames(20);
    EXPECT_FLOAT_EQ(agent.agent->health, 90.0f) << "hurt once";

    // A spent bullet thrown at it (not driven, so it is given its speed) leaves its health alone.
    Bullet* spent = fire({0.0f, height, 0.0f}, {0.0f, 0.0f, 1.0f});
    frames(1);
    spent->deactivate();
    bodyOf(spent).setVelocity({0.0f, 0.0f, 20.0f});
    const float z = agent.agent->position().z;
    for (int i = 0; i < 30 && spent->transform().position().z < z - 0.5f; ++i) {
        frames(1);
    }
    frames(5);
    EXPECT_FLOAT_EQ(agent.agent->health, 90.0f);
}

} // namespace
