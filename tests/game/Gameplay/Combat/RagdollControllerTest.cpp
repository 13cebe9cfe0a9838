#include "game/Gameplay/Combat/RagdollController.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "support/CombatFixture.h"
#include "support/CoreFixture.h"

namespace {

using combattest::explosionDeltaV;
using coretest::near;
using engine::SceneObject;
using Gameplay::RagdollController;

// A character: root with its animator and the controller, "Hips" (the pelvis) with "Spine" below it, and
// a "Cape" branch that is switched off, whose body the switch must leave alone. Every body starts
// dynamic, as the scene file leaves them.
class RagdollTest : public combattest::CombatTest {
protected:
    void SetUp() override {
        root = object("Enemy", {0.0f, 2.0f, 0.0f});
        root->setActive(false);
        animator = root->addComponent<engine::Animator>();
        hips = bone(root, "Hips", glm::vec3(0.0f));
        spine = bone(hips, "Spine", {0.0f, 1.0f, 0.0f});
        cape = bone(root, "Cape", {0.0f, 0.0f, -2.0f});
        cape->setActive(false);
        ragdoll = root->addComponent<RagdollController>();
        ragdoll->pelvis = hips->getComponent<engine::RigidBody>();
        root->setActive(true);
    }
    SceneObject* bone(SceneObject* parent, const char* name, const glm::vec3& local) {
        SceneObject* o = child(parent, name, local);
        o->addComponent<engine::SphereShape>()->setRadius(0.2f);
        o->addComponent<engine::RigidBody>()->setMass(2.0f);
        return o;
    }
    void expectRagdoll(bool on) {
        EXPECT_EQ(ragdoll->ragdollEnabled(), on);
        EXPECT_EQ(animator->enabled(), !on);
        EXPECT_EQ(body(hips).kinematic(), !on);
        EXPECT_EQ(body(spine).kinematic(), !on);
        EXPECT_FALSE(body(cape).kinematic()) << "an inactive branch keeps its flags";
    }

    SceneObject* root = nullptr;
    SceneObject* hips = nullptr;
    SceneObject* spine = nullptr;
    SceneObject* cape = nullptr;
    engine::Animator* animator = nullptr;
    RagdollController* ragdoll = nullptr;
};

// It starts animated (bodies kinematic, animator on) and switches both ways on request.
TEST_F(RagdollTest, TheSwitchSetsTheAnimatorAndTheActiveBodies) {
    expectRagdoll(false);
    ragdoll->SetRagdollEnabled(true);
    expectRagdoll(true);
    ragdoll->SetRagdollEnabled(false);
    expectRagdoll(false);
}

// An explosion switches the ragdoll on and pushes the pelvis: at the next step it has the push's speed
// on top of a step of gravity.
TEST_F(RagdollTest, AnExplosionTurnsItIntoARagdollAndPushesThePelvis) {
    step();
    const glm::vec3 hipsAt = hips->transform().position();
    const glm::vec3 centre = hipsAt + glm::vec3(-1.0f, -0.5f, 0.0f);
    ragdoll->AddExplosionForce(centre, 600.0f, 5.0f);
    expectRagdoll(true);
    step();
    const glm::vec3 expected =
        explosionDeltaV(600.0f, centre, 5.0f, hipsAt, 2.0f) + glm::vec3(0.0f, -9.81f * 0.02f, 0.0f);
    EXPECT_TRUE(near(body(hips).velocity(), expected, 1e-3f));
}

} // namespace
