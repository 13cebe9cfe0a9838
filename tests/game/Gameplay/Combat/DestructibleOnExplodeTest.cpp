#include "game/Gameplay/Combat/DestructibleOnExplode.h"

#include <vector>

#include <gtest/gtest.h>

#include "game/Gameplay/Agent/AgentController.h"
#include "support/CombatFixture.h"
#include "support/CoreFixture.h"

namespace {

using combattest::explosionDeltaV;
using coretest::near;
using engine::SceneObject;
using Gameplay::DestructibleOnExplode;

constexpr float kPieceMass = 10.0f;

// A crate at the origin: a trigger box, the intact model "View" and three 0.4 m pieces under
// "Fractures", each a weightless-by-gravity body of 10 kg, plus a loose child without a body. The scene
// leaves the view hidden and the pieces showing: the prop sorts that out before its first frame.
class DestructibleTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        prop = object("Crate", glm::vec3(0.0f), kProps);
        prop->addComponent<engine::BoxShape>()->setTrigger(true);
        view = child(prop, "View", glm::vec3(0.0f));
        view->setActive(false);
        fractures = child(prop, "Fractures", glm::vec3(0.0f));
        for (const glm::vec3& local :
             {glm::vec3(0.3f, 0.0f, 0.0f), glm::vec3(-0.3f, 0.2f, 0.0f), glm::vec3(0.0f, 0.0f, 0.35f)}) {
            SceneObject* piece = child(fractures, "Piece", local);
            piece->addComponent<engine::BoxShape>()->setSize(glm::vec3(0.2f));
            engine::RigidBody* b = piece->addComponent<engine::RigidBody>();
            b->setMass(kPieceMass);
            b->setUseGravity(false);
            pieces.push_back(piece);
            starts.push_back(piece->transform().position());
        }
        child(fractures, "Dust", glm::vec3(0.0f));
        destructible = prop->addComponent<DestructibleOnExplode>();
        destructible->view = view;
        destructible->fractures = fractures;
        destructible->forceFactor = 0.5f;
        step();
    }

    // Each piece's velocity must be the one push from `centre`.
    void expectPushed(float force, const glm::vec3& centre, float radius) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_TRUE(near(body(pieces[i]).velocity(),
                             explosionDeltaV(force, centre, radius, starts[i], kPieceMass), 1e-3f))
                << "piece " << i;
        }
    }
    // The agent: an AgentController (not updating: only its presence matters) above a kinematic sphere.
    SceneObject* agentAt(const glm::vec3& position) {
        SceneObject* agent = object("Agent", position);
        agent->setActive(false);
        agent->addComponent<Gameplay::AgentController>()->setEnabled(false);
        SceneObject* sphere = child(agent, "Sphere", glm::vec3(0.0f));
        sphere->addComponent<engine::SphereShape>()->setRadius(0.3f);
        sphere->addComponent<engine::RigidBody>()->setKinematic(true);
        agent->setActive(true);
        return agent;
    }
    void expectBroken(bool broken) {
        EXPECT_EQ(destructible->exploded, broken);
        EXPECT_EQ(fractures->activeSelf(), broken);
        EXPECT_EQ(view->activeSelf(), !broken);
    }

    SceneObject* prop = nullptr;
    SceneObject* view = nullptr;
    SceneObject* fractures = nullptr;
    std::vector<SceneObject*> pieces;
    std::vector<glm::vec3> starts;
    DestructibleOnExplode* destructible = nullptr;
};

// Broken once: the pieces show and fly off with forceFactor × force; a second explosion and the agent's
// touch afterwards change nothing.
TEST_F(DestructibleTest, AnExplosionBreaksItOnceAndPushesThePieces) {
    expectBroken(false);
    const glm::vec3 centre{0.0f, -1.0f, 0.0f};
    destructible->OnExploded(centre, 400.0f, 6.0f);
    expectBroken(true);
    step();
    expectPushed(0.5f * 400.0f, centre, 6.0f);

    std::vector<glm::vec3> speeds;
    for (SceneObject* piece : pieces) {
        speeds.push_back(body(piece).velocity());
    }
    destructible->OnExploded({0.0f, 1.0f, 0.0f}, 4000.0f, 6.0f);
    SceneObject* agent = agentAt({0.0f, 0.0f, 3.0f});
    step();
    agent->transform().setPosition({0.0f, 0.0f, -0.7f});
    step(2);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(near(body(pieces[i]).velocity(), speeds[i])) << "piece " << i << " pushed again";
    }
    expectBroken(true);
}

// A body that is not the agent passes through the trigger harmlessly; the agent (a body carrying an
// AgentController above its collider) smashes the prop as 5000 N × forceFactor within 50 m, from where it
// stands.
TEST_F(DestructibleTest, TheAgentTouchingItBreaksIt) {
    SceneObject* ball = object("Ball", {0.0f, 0.0f, -3.0f});
    ball->addComponent<engine::SphereShape>()->setRadius(0.3f);
    ball->addComponent<engine::RigidBody>()->setKinematic(true);
    step();
    ball->transform().setPosition({0.0f, 0.0f, -0.6f});
    step(2);
    expectBroken(false);

    SceneObject* agent = agentAt({0.0f, 0.0f, 3.0f});
    step();
    const glm::vec3 touchAt{0.0f, -0.2f, -0.7f};
    agent->transform().setPosition(touchAt);
    step();
    expectBroken(true);
    step();
    expectPushed(5000.0f * 0.5f, touchAt, 50.0f);
}

} // namespace
