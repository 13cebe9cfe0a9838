/*
 * Checks that a Jumppad sets its animator's "Jump" trigger when the entering collider has a
 * MovingSphere on its own object or on the one above it, and not for a plain ball. Each row builds
 * the pad, steps once to see the trigger unset, then lets roll() put an agent inside and steps
 * twice. The controller asset lives in the fixture's runtime and outlasts the rows, while the pad
 * and the agent are destroyed after each.
 */
#include "game/Gameplay/Props/Jumppad.h"

#include "PropScene.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/data/Assets.h"
#include "game/Gameplay/MovingSphere.h"

namespace {

class JumppadTest : public props_test::PropScene {
protected:
    // A pad whose animator has the "Jump" trigger; nothing consumes it (no transition tests it).
    engine::Animator& makePad() {
        using C = engine::AnimatorController;
        // The rows of a test share one runtime, so from the second row on the controller already
        // exists and is used again instead of being added twice under the same name.
        if (auto* made = static_cast<C*>(rt.assets().findLoaded("PadTestController"))) {
            return pad(*made);
        }
        auto* controller = rt.assets().add<C>("PadTestController");
        C::Parameter jump;
        jump.name = "Jump";
        jump.type = engine::AnimatorParameterType::Trigger;
        controller->parameters = {jump};
        C::State idle;
        idle.name = "Idle";
        idle.clip = "Idle";
        controller->states = {idle};
        std::string error;
        EXPECT_TRUE(controller->build(error)) << error;
        return pad(*controller);
    }
    engine::Animator& pad(engine::AnimatorController& controller) {
        engine::SceneObject* pad = zone("Pad", glm::vec3(0.0f), glm::vec3(2.0f));
        // Kept inactive while it is put together, so the animator has its controller before the
        // pad becomes active.
        pad->setActive(false);
        auto* animator = pad->addComponent<engine::Animator>();
        animator->controller = &controller;
        pad->addComponent<Gameplay::Jumppad>();
        pad->setActive(true);
        return *animator;
    }
    // A ball entering the pad, its collider on a child of the body's object; the MovingSphere on the
    // collider's object, on the body's object above it, or nowhere.
    void roll(const std::string& movingSphereOn) {
        engine::SceneObject* root = object("Agent", glm::vec3(0.0f));
        root->setActive(false);
        root->addComponent<engine::RigidBody>()->setUseGravity(false);
        engine::SceneObject* shape = object("Shape", glm::vec3(0.0f), root);
        shape->addComponent<engine::SphereShape>();
        if (movingSphereOn == "collider") {
            shape->addComponent<engine::RigidBody>()->setUseGravity(false);
            shape->addComponent<Gameplay::MovingSphere>();
        } else if (movingSphereOn == "ancestor") {
            root->addComponent<Gameplay::MovingSphere>();
        }
        root->setActive(true);
    }
};

TEST_F(JumppadTest, FiresJumpForTheRollingSphereOnly) {
    // where the MovingSphere is, whether the pad fires
    const std::pair<const char*, bool> cases[] = {{"collider", true}, {"ancestor", true}, {"nowhere", false}};
    for (const auto& [where, fires] : cases) {
        SCOPED_TRACE(where);
        engine::Animator& animator = makePad();
        steps(1);
        EXPECT_FALSE(animator.GetTrigger("Jump"));
        roll(where);
        steps(2);
        EXPECT_EQ(animator.GetTrigger("Jump"), fires);
        // A leftover pad or agent would share its name and place with the next row's, so both go
        // first.
        rt.destroyImmediate(rt.findObject("Pad"));
        rt.destroyImmediate(rt.findObject("Agent"));
    }
}

} // namespace
