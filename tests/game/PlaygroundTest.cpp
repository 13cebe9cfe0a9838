#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/base/Log.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/Controllers/GameController.h"
#include "game/GameBoot.h"
#include "game/Gameplay/Agent/AgentController.h"
#include "game/Gameplay/Combat/DestructibleOnExplode.h"
#include "game/Gameplay/Combat/RagdollController.h"
#include "game/Gameplay/MovingSphere.h"
#include "support/PlaygroundGame.h"

namespace {

using Gameplay::MovementState;
using Gameplay::MovingSphere;

// The shipped playground, booted as the level; the agent's sphere is put where each feature can be tried.
class Playground : public PlaygroundGame {
protected:
    void SetUp() override {
        PlaygroundGame::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        movement = sphere->getComponent<MovingSphere>();
    }
    // Drops the sphere, still, at a world position.
    void put(const glm::vec3& at) { roll(at, glm::vec3(0.0f)); }
    // World position of the object of that name.
    glm::vec3 at(const char* name) {
        engine::SceneObject* o = rt().findObject(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->transform().position() : glm::vec3(0.0f);
    }

    MovingSphere* movement = nullptr;
};

TEST_F(Playground, EachSurfaceIsWhatItIsNamed) {
    engine::LogCapture log;
    // where the sphere is dropped, what it stands on after a second
    struct Case {
        const char* what;
        glm::vec3 drop;
        MovementState state;
    };
    const Case cases[] = {
        {"ground", {0.0f, 1.0f, 0.0f}, MovementState::Ground},
        {"the 20° slope, within the ground angle", at("Slope 20") + glm::vec3(0, 1.5f, 0),
         MovementState::Ground},
        {"the 35° slope, too steep", at("Slope 35") + glm::vec3(0, 1.5f, 0), MovementState::Steep},
        // Two steep walls whose normals add up to up: ground, clear of the floor below.
        {"the crevice", at("Crevice") + glm::vec3(0, 2.0f, 0), MovementState::Ground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.drop);
        frames(60);
        EXPECT_EQ(movement->State(), c.state);
    }
    EXPECT_GT(sphere->transform().position().y, 0.6f) << "held in the crevice above the floor";
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << testing::PrintToString(log.texts());
}

// The agent is the template's: its sphere first (the body the controller drives), the hero's skeleton bound
// by the animator and the skin, the ragdoll's pelvis on the hips, the default cosmetics worn, and the
// scene's camera tracking its camera target.
TEST_F(Playground, TheAgentIsDressedAndTheCameraFollowsIt) {
    auto* agent = rt().find<Gameplay::AgentController>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->movement.get(), movement);
    EXPECT_EQ(agent->sceneObject().getComponentInChildren<engine::RigidBody>(),
              sphere->getComponent<engine::RigidBody>())
        << "the first body under the agent is the sphere's";
    ASSERT_TRUE(agent->view);
    EXPECT_LT(agent->killHeight, -1.0f) << "below the ground's top";

    auto* animator = agent->view->getComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    frames(30);
    EXPECT_EQ(animator->currentState(), "Locomotion") << "standing on the ground";
    auto* skin = agent->sceneObject().getComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->bones().size(), 17u);
    for (const auto& bone : skin->bones()) {
        EXPECT_TRUE(bone) << "every joint of Hero.glb has its bone object";
    }
    auto* ragdoll = agent->sceneObject().getComponentInChildren<Gameplay::RagdollController>();
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_TRUE(ragdoll->pelvis);
    EXPECT_EQ(ragdoll->pelvis->sceneObject().name(), "Hips");

    EXPECT_EQ(rt().findObject("Ball")->getComponent<engine::MeshRenderer>()->material->name(),
              "BallClassicMaterial");
    EXPECT_EQ(rt().findObject("Trail")->getComponent<engine::TrailRenderer>()->material->name(),
              "TrailSmokeMaterial");

    auto* camera = rt().find<engine::FollowCamera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->target.get(), agent->cameraTarget.get());
    EXPECT_TRUE(agent->cameraTarget);
}

// A tap as a finger does it: the press starts the agent rolling ahead toward the crates, the release
// throws a bomb, which flies ahead, explodes on landing with its effect and a scorch mark on the ground,
// and breaks the crates in reach (the agent rolling into the others breaks them too).
TEST_F(Playground, ATapThrowsABombThatExplodesAndBreaksCrates) {
    engine::LogCapture log;
    rt().find<Controllers::GameController>()->BeginGame();
    frames(2);
    engine::Input& input = engine::Input::of(rt());
    input.pointerDown({540.0f, 960.0f});
    frames(3);
    input.pointerUp();
    bool exploded = false;
    bool scorched = false;
    for (int i = 0; i < 150 && !(exploded && scorched); ++i) {
        frames(1);
        exploded = exploded || rt().findObject("Explosion") != nullptr;
        scorched = scorched || rt().findObject("Scorch") != nullptr;
    }
    EXPECT_TRUE(exploded);
    EXPECT_TRUE(scorched) << "the bomb landed on the ground";
    int broken = 0;
    for (auto* crate : rt().findAll<Gameplay::DestructibleOnExplode>()) {
        broken += crate->exploded ? 1 : 0;
    }
    EXPECT_GT(broken, 0);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << testing::PrintToString(log.texts());
}

TEST_F(Playground, ThePlatformCarriesTheSphereAndTheChainHangs) {
    const glm::vec3 platform = at("Platform");
    put(platform + glm::vec3(0, 0.7f, 0));
    frames(120);
    const glm::vec3 moved = at("Platform") - platform;
    ASSERT_GT(glm::length(moved), 1.0f) << "the platform slides";
    EXPECT_NEAR(sphere->transform().position().x, at("Platform").x, 0.2f) << "riding on it";
    EXPECT_NEAR(sphere->transform().position().y, at("Platform").y + 0.6f, 0.1f);

    // Ten links of 0.4 m under the anchor at (-6, 5, -14), still there after two seconds.
    const glm::vec3 last = at("Link 10");
    EXPECT_NEAR(last.x, -6.0f, 0.1f);
    EXPECT_NEAR(last.y, 5.0f - 3.8f, 0.15f);
    EXPECT_NEAR(last.z, -14.0f, 0.1f);
}

} // namespace
