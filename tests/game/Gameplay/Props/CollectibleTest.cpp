#include "game/Gameplay/Props/Collectible.h"

#include "PropScene.h"
#include "engine/core/data/Assets.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "game/Controllers/GameController.h"
#include "game/Effects/Rotate.h"
#include "game/Effects/SinMove.h"
#include "game/Gameplay/Agent/AgentController.h"
#include "game/Models/GameModel.h"

namespace {

using Gameplay::Collectible;

// Counts the colliders entering its object's trigger volume.
class EnterCounter : public engine::Component {
    ENGINE_TYPE_INLINE(EnterCounter, engine::Component)

public:
    int entered = 0;
    void OnTriggerBegin(engine::Collider&) override { ++entered; }
};

// A coin (3 coins, a 0.3 s hop) with its spinning visual, the game controller, and an agent off to the
// side whose sphere and ragdoll bone (two kinematic bodies) reach the coin in the same step when the
// agent is moved onto it. The agent's controller is switched off: only its `view` matters here.
class CollectibleTest : public props_test::PropScene {
protected:
    CollectibleTest() {
        EnterCounter::staticType();
        auto* controller = object("Game")->addComponent<Controllers::GameController>();
        controller->gameModel = model = rt.assets().add<Models::GameModel>("GameModel");

        coin = zone("Coin", glm::vec3(0.0f), glm::vec3(1.0f));
        engine::SceneObject* visual = object("Visual", glm::vec3(0.0f), coin);
        rotate = visual->addComponent<Effects::Rotate>();
        bob = visual->addComponent<Effects::SinMove>();
        counter = coin->addComponent<EnterCounter>();
        collectible = coin->addComponent<Collectible>();
        collectible->money = 3;
        collectible->moveDuration = 0.3f;

        agentRoot = object("Agent", {10.0f, 0.0f, 0.0f});
        agentRoot->setActive(false);
        auto* agent = agentRoot->addComponent<Gameplay::AgentController>();
        agent->setEnabled(false);
        view = object("View", {10.0f, 0.0f, 0.0f}, agentRoot);
        agent->view = view;
        engine::SceneObject* sphere = object("Sphere", {10.0f, 0.0f, 0.0f}, agentRoot);
        sphere->addComponent<engine::SphereShape>()->setRadius(0.5f);
        sphere->addComponent<engine::RigidBody>()->setKinematic(true);
        engine::SceneObject* bone = object("Bone", {10.0f, 0.5f, 0.0f}, view);
        bone->addComponent<engine::BoxShape>()->setSize(glm::vec3(0.4f));
        bone->addComponent<engine::RigidBody>()->setKinematic(true);
        agentRoot->setActive(true);
        steps(1);
    }

    Models::GameModel* model = nullptr;
    engine::SceneObject* coin = nullptr;
    engine::SceneObject* agentRoot = nullptr;
    engine::SceneObject* view = nullptr;
    Effects::Rotate* rotate = nullptr;
    Effects::SinMove* bob = nullptr;
    EnterCounter* counter = nullptr;
    Collectible* collectible = nullptr;
};

TEST_F(CollectibleTest, TwoAgentCollidersInOneStepCollectItOnceAndItPaysWhenItsHopEnds) {
    agentRoot->transform().setPosition(glm::vec3(0.0f));
    steps(1);
    ASSERT_EQ(counter->entered, 2);
    EXPECT_TRUE(collectible->collected);
    EXPECT_FALSE(rotate->enabled());
    EXPECT_FALSE(bob->enabled());
    EXPECT_EQ(coin->transform().parent(), &view->transform());
    EXPECT_EQ(model->LevelMoney, 0) << "paid before the hop ended";
    // One punch and one hop: the second collider started nothing.
    EXPECT_EQ(engine::Tweens::of(rt).activeCount(), 2u);

    steps(10); // 0.22 s in
    EXPECT_EQ(model->LevelMoney, 0);
    ASSERT_NE(rt.findObject("Coin"), nullptr);
    steps(6); // 0.34 s in
    EXPECT_EQ(model->LevelMoney, 3);
    EXPECT_EQ(rt.findObject("Coin"), nullptr);
    steps(20);
    EXPECT_EQ(model->LevelMoney, 3);
}

TEST_F(CollectibleTest, ABodyThatIsNoAgentLeavesItWhereItIs) {
    engine::SceneObject* other = ball("Crate", glm::vec3(0.0f));
    steps(2);
    EXPECT_EQ(counter->entered, 1);
    EXPECT_FALSE(collectible->collected);
    EXPECT_TRUE(rotate->enabled());
    EXPECT_EQ(coin->transform().parent(), nullptr);
    rt.destroyImmediate(other);
    // The agent still collects it afterwards.
    agentRoot->transform().setPosition(glm::vec3(0.0f));
    steps(1);
    EXPECT_TRUE(collectible->collected);
}

} // namespace
