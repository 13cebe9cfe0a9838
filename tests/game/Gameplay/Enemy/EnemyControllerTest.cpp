#include "game/Gameplay/Enemy/EnemyController.h"

#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/base/Connection.h"
#include "engine/physics/SphereShape.h"
#include "game/Gameplay/Combat/Bomb.h"
#include "game/Gameplay/Enemy/Bullet.h"
#include "support/EnemySceneTest.h"

namespace {

using Gameplay::EnemyController;
using State = Gameplay::EnemyController::State;

class EnemyControllerTest : public EnemySceneTest {
protected:
    // The agent at `agentAt`, then the enemy at `enemyAt` (it finds the agent on creation).
    template <class Configure>
    void build(const glm::vec3& agentAt, const glm::vec3& enemyAt, Configure&& configure) {
        agent = agent_fixture::buildAgent(rt, agentAt);
        enemy_fixture::addTorso(rt, agent);
        e = enemy_fixture::buildEnemy(rt, enemyAt, configure);
        killed = e.enemy->OnKilled.connect([this](EnemyController& who) {
            EXPECT_EQ(&who, e.enemy);
            ++kills;
        });
    }
    void build(const glm::vec3& agentAt, const glm::vec3& enemyAt = glm::vec3(0.0f)) {
        build(agentAt, enemyAt, [](EnemyController&, Gameplay::Gun&) {});
    }
    size_t bullets() const { return rt.findAll<Gameplay::Bullet>().size(); }

    agent_fixture::AgentScene agent;
    enemy_fixture::EnemyScene e;
    engine::Connection killed;
    int kills = 0;
};

TEST_F(EnemyControllerTest, ItWaitsForTheGameAndAttacksOnlyStrictlyWithinReachWhateverTheHeight) {
    // where the enemy stands (the agent stands at the origin, its aim point 1.5 m up), and whether it
    // attacks with an attack distance of 5
    const struct {
        glm::vec3 enemyAt;
        bool attacks;
    } cases[] = {
        {{3.0f, 0.0f, 4.0f}, false},   // exactly 5 m away
        {{3.0f, 0.0f, 3.99f}, true},   // just inside
        {{3.0f, 40.0f, 3.99f}, true},  // far above
        {{3.0f, -40.0f, 3.99f}, true}, // far below
        {{0.0f, 0.0f, 5.01f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enemyAt.y);
        SCOPED_TRACE(c.enemyAt.z);
        build({0.0f, 0.0f, 0.0f}, c.enemyAt, [](EnemyController& enemy, Gameplay::Gun&) {
            enemy.attackDistance = 5.0f;
            enemy.shootChance = 0.0f;
        });
        frames(2);
        ASSERT_EQ(agent.agent->position().x, 0.0f);
        ASSERT_EQ(agent.agent->position().z, 0.0f);
        EXPECT_EQ(e.enemy->state(), State::None) << "nothing happens before the game begins";
        e.enemy->OnGameBegin();
        frames(1);
        EXPECT_EQ(e.enemy->state(), c.attacks ? State::Attack : State::Idle);
        e.enemy->OnGameEnd();
        frames(1);
        EXPECT_EQ(e.enemy->state(), State::None);
        rt.destroyImmediate(agent.root);
        rt.destroyImmediate(e.root);
    }
}

TEST_F(EnemyControllerTest, AnAttackTurnsItToTheAgentByYawAndAimsGunAndHeadAtTheAgent) {
    build({6.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 0.0f}, [](EnemyController&, Gameplay::Gun& gun) {
        gun.magazineSize = 1000; // it must not stop to reload
    });
    e.enemy->OnGameBegin();
    frames(8); // the first shot comes once the game time has reached the fire rate
    ASSERT_EQ(e.enemy->state(), State::Attack);
    const glm::vec3 target = agent.agent->position();
    EXPECT_NEAR(e.root->transform().forward().x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(e.root->transform().forward().y, 0.0f, 1e-6f) << "the body only turns about Y";
    const glm::vec3 toTarget = glm::normalize(target - e.gunObject->transform().position());
    EXPECT_GT(glm::dot(e.gunObject->transform().forward(), toTarget), 0.99999f);
    EXPECT_EQ(e.ik->lookAtTarget, target);
    EXPECT_GT(bullets(), 0u);
}

// With shootChance 1 and the gun's defaults: a shot every 0.1 s, five of them, then more than a second of
// reloading before the next five.
TEST_F(EnemyControllerTest, AtFullChanceItFiresFiveShotsATenthApartThenReloadsForMoreThanASecond) {
    writeBullet(1.0f);
    // Far enough in reach that the hits' knock-back never takes the agent out of it.
    build({0.0f, 0.0f, 8.0f}, {0.0f, 0.0f, 0.0f},
          [](EnemyController& enemy, Gameplay::Gun&) { enemy.attackDistance = 100.0f; });
    e.enemy->OnGameBegin();
    std::vector<float> shots;
    float last = e.gun->lastAttackTime();
    while (now() < 2.6f) {
        frames(1);
        if (e.gun->lastAttackTime() != last) {
            last = e.gun->lastAttackTime();
            shots.push_back(now());
        }
    }
    ASSERT_EQ(shots.size(), 10u);
    for (size_t i = 1; i < shots.size(); ++i) {
        SCOPED_TRACE(i);
        const float gap = shots[i] - shots[i - 1];
        if (i == 5) {
            EXPECT_GT(gap, 1.0f);
            EXPECT_LE(gap, 1.02f + 1e-4f);
        } else {
            EXPECT_GE(gap, 0.1f - 1e-4f);
            EXPECT_LE(gap, 0.12f + 1e-4f);
        }
    }
    EXPECT_EQ(e.gun->magazine(), 0);
    EXPECT_TRUE(e.gun->isReloading());
    // Each shot leaves a bullet, a muzzle flash under the gun for a tenth of a second.
    EXPECT_GE(bullets(), 5u);
}

TEST_F(EnemyControllerTest, ADeadAgentSendsItBackToIdleLookingAheadAtTheNextFrame) {
    build({0.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 0.0f},
          [](EnemyController& enemy, Gameplay::Gun&) { enemy.shootChance = 0.0f; });
    e.enemy->OnGameBegin();
    frames(2);
    ASSERT_EQ(e.enemy->state(), State::Attack);
    agent.agent->Kill();
    frames(1);
    EXPECT_EQ(e.enemy->state(), State::Idle);
    const engine::Transform& view = e.view->transform();
    const glm::vec3 ahead = glm::normalize(e.ik->lookAtTarget - view.position());
    EXPECT_GT(glm::dot(ahead, view.forward()), 0.99999f) << "the head looks straight ahead again";
    frames(5);
    EXPECT_EQ(e.enemy->state(), State::Idle);
}

TEST_F(EnemyControllerTest, ExplosionsRagdollAndRecolourItOnItsOwnMaterialAndReportTheDeathOncePerLife) {
    build({0.0f, 0.0f, 30.0f});
    e.enemy->OnGameBegin();
    frames(1);
    ASSERT_FALSE(e.ragdoll->ragdollEnabled());

    // One bomb whose sphere reaches all five bones: five calls, one death.
    engine::SceneObject* bombObject = rt.createObject("Bomb");
    bombObject->transform().setPosition({0.0f, 1.0f, -1.0f});
    bombObject->addComponent<engine::RigidBody>()->setKinematic(true);
    bombObject->addComponent<engine::SphereShape>()->setRadius(0.25f);
    auto* bomb = bombObject->addComponent<Gameplay::Bomb>();
    bomb->explosionRadius = 4.0f;
    bomb->explosionForce = 100.0f;
    bomb->minExplodeDelay = 1000.0f;
    bomb->explosionMask = engine::layerBit(enemy_fixture::kEnemyLayer);
    bomb->AddExplodion({0.0f, 1.0f, -1.0f});
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(e.enemy->isDead());
    EXPECT_TRUE(e.ragdoll->ragdollEnabled());
    for (engine::RigidBody* b : e.bones) {
        EXPECT_FALSE(b->kinematic());
    }
    ASSERT_TRUE(e.renderer->hasMaterialInstance());
    EXPECT_EQ(e.renderer->drawnMaterial()->color("_Color"), (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(e.sharedMaterial->color("_Color"), (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}))
        << "the shared material colours every other enemy";

    // Another explosion pushes and recolours again, but reports nothing.
    e.enemy->deadColor = {0.0f, 0.0f, 1.0f, 1.0f};
    e.enemy->OnExploded({0.0f, 1.0f, -1.0f}, 100.0f, 4.0f);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(e.renderer->drawnMaterial()->color("_Color"), (engine::Color{0.0f, 0.0f, 1.0f, 1.0f}));
    frames(3);
    EXPECT_GT(e.bones.front()->velocity().z, 0.0f) << "blown away from the blast";
    EXPECT_EQ(e.enemy->state(), State::Dead) << "the dead do not attack";

    // The end of the level puts even the dead back to None: a later explosion counts as a death again.
    e.enemy->OnGameEnd();
    e.enemy->OnExploded({0.0f, 1.0f, -1.0f}, 100.0f, 4.0f);
    EXPECT_EQ(kills, 2);
}

} // namespace
