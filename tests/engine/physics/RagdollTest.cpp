#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "support/PhysicsFixture.h"

#include "engine/core/data/Files.h"
#include "engine/core/data/LayerSettings.h"
#include "engine/core/objects/Rotation.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RayHit.h"

namespace {

using coretest::near;
using engine::SceneObject;
using physicstest::PhysicsTest;

// A character's ragdoll as scenes hold it: kinematic bodies on the bone objects, nested as the bones
// are, each with its own collider and a joint to its parent bone's body.
//   Character (no body) → Hips → Spine → Chest → Head; Chest → UpperArm → LowerArm and Hips → UpperLeg →
//   LowerLeg on both sides. Twelve bodies; elbows and knees are hinges, the rest cone-twist joints.
class RagdollTest : public PhysicsTest {
protected:
    static constexpr float kSwing = 30.0f;
    static constexpr float kTwist = 20.0f;
    static constexpr float kHinge = 60.0f;
    static constexpr int kRagdollLayer = 8; // "Ragdoll" in the shipped layer settings

    struct Bone {
        SceneObject* object = nullptr;
        SceneObject* parent = nullptr; // null for the hips
        glm::vec3 restLocal{0.0f};     // its position in the parent bone at rest
        bool hinge = false;
    };

    SceneObject* character = nullptr;
    std::vector<Bone> bones;

    void SetUp() override {
        character = object("Character", {0.0f, 0.2f, 0.0f});
        bones.reserve(12);
        SceneObject* hips =
            add("Hips", nullptr, {0.0f, 1.0f, 0.0f}, {0.3f, 0.2f, 0.2f}, glm::vec3(0.0f)).object;
        SceneObject* spine = capsule(add("Spine", hips, {0.0f, 0.15f, 0.0f}), 0.1f, 0.3f);
        SceneObject* chest =
            add("Chest", spine, {0.0f, 0.25f, 0.0f}, {0.35f, 0.25f, 0.2f}, {0.0f, 0.12f, 0.0f}).object;
        capsule(add("Head", chest, {0.0f, 0.3f, 0.0f}), 0.1f, 0.25f);
        for (float side : {-1.0f, 1.0f}) {
            const std::string s = side < 0.0f ? "L" : "R";
            SceneObject* upperArm = add("UpperArm" + s, chest, {0.25f * side, 0.15f, 0.0f},
                                        {0.1f, 0.3f, 0.1f}, {0.0f, -0.15f, 0.0f})
                                        .object;
            add("LowerArm" + s, upperArm, {0.0f, -0.3f, 0.0f}, {0.1f, 0.3f, 0.1f}, {0.0f, -0.15f, 0.0f},
                true);
            SceneObject* upperLeg = add("UpperLeg" + s, hips, {0.12f * side, -0.05f, 0.0f},
                                        {0.12f, 0.4f, 0.12f}, {0.0f, -0.2f, 0.0f})
                                        .object;
            add("LowerLeg" + s, upperLeg, {0.0f, -0.4f, 0.0f}, {0.12f, 0.4f, 0.12f}, {0.0f, -0.2f, 0.0f},
                true);
        }
    }

    Bone& add(const std::string& name, SceneObject* parent, const glm::vec3& local, const glm::vec3& size,
              const glm::vec3& centre, bool hinge = false) {
        Bone& b = add(name, parent, local, hinge);
        auto* shape = b.object->addComponent<engine::BoxShape>();
        shape->setSize(size);
        shape->setCenter(centre);
        return b;
    }
    Bone& add(const std::string& name, SceneObject* parent, const glm::vec3& local, bool hinge = false) {
        SceneObject* o = rt().createObject(name);
        o->setLayer(kRagdollLayer);
        o->transform().setParent(parent ? &parent->transform() : &character->transform(), false);
        o->transform().setLocalPosition(local);
        auto* rb = o->addComponent<engine::RigidBody>();
        rb->setKinematic(true);
        if (parent) {
            if (hinge) {
                auto* j = o->addComponent<engine::HingeJoint>();
                j->setUseLimits(true);
                j->setLimits(-kHinge, kHinge);
                j->setConnectedBody(&body(parent));
            } else {
                auto* j = o->addComponent<engine::ConeTwistJoint>();
                j->setLimits(kSwing, kSwing, kTwist);
                j->setConnectedBody(&body(parent));
            }
        }
        bones.push_back({o, parent, local, hinge});
        return bones.back();
    }
    static SceneObject* capsule(Bone& b, float radius, float height) {
        auto* c = b.object->addComponent<engine::CapsuleShape>();
        c->setRadius(radius);
        c->setHeight(height);
        c->setCenter({0.0f, height * 0.5f - radius * 0.5f, 0.0f});
        return b.object;
    }

    void setRagdoll(bool on) {
        for (Bone& b : bones) {
            body(b.object).setKinematic(!on);
        }
    }

    // Every bone's simulated pose is its object's world pose.
    ::testing::AssertionResult bodiesOnBones(float tolerance) {
        for (Bone& b : bones) {
            const engine::RigidBody& rb = body(b.object);
            const glm::quat q = b.object->transform().rotation();
            const float apart = glm::length(rb.position() - b.object->transform().position());
            // Axes compared rather than an angle: acos of a dot product near 1 is too coarse.
            const float turned =
                std::max(glm::length(rb.rotation() * glm::vec3(1, 0, 0) - q * glm::vec3(1, 0, 0)),
                         glm::length(rb.rotation() * glm::vec3(0, 1, 0) - q * glm::vec3(0, 1, 0)));
            if (!(apart <= tolerance) || !(turned <= tolerance)) {
                return ::testing::AssertionFailure() << b.object->name() << " is " << apart
                                                     << " m from its body, its axes " << turned << " apart";
            }
        }
        return ::testing::AssertionSuccess();
    }
};

// Animators pose bones through their local transforms; moving an ancestor moves the world pose of every
// bone below it without touching their own transforms.
TEST_F(RagdollTest, KinematicBodiesFollowTheirBonesWhenOnlyAnAncestorMoved) {
    ground();
    step();
    ASSERT_TRUE(bodiesOnBones(1e-5f));
    struct Case {
        const char* what;
        std::function<void()> move;
    };
    SceneObject* hips = bones[0].object;
    SceneObject* chest = rt().findObject("Chest");
    SceneObject* lowerArm = rt().findObject("LowerArmL");
    const Case cases[] = {
        {"the character's root (no body) walks",
         [&] {
             character->transform().translate({0.5f, 0, 0.3f});
         }},
        {"the hips turn",
         [&] {
             hips->transform().setLocalEulerAngles({0, 40, 0});
         }},
        {"the chest bends",
         [&] {
             chest->transform().setLocalEulerAngles({25, 0, 0});
         }},
        {"a forearm lifts",
         [&] {
             lowerArm->transform().setLocalEulerAngles({0, 0, 70});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.move();
        step();
        EXPECT_TRUE(bodiesOnBones(1e-5f));
    }
    // Queries see the head where the bones put it, without a step in between.
    character->transform().translate({0.0f, 2.0f, 0.0f});
    SceneObject* head = rt().findObject("Head");
    const glm::vec3 above = head->transform().transformPoint({0.0f, 0.12f, 0.0f}) + glm::vec3(0, 3, 0);
    engine::RayHit hit;
    ASSERT_TRUE(world().raycast(above, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.object, head);
}

// Switched on, the ragdoll falls as one: the bodies drive the bones (parents written before children,
// so each bone ends exactly at its body), the joints hold the bones together within their limits, and it
// comes to rest on the ground.
TEST_F(RagdollTest, DynamicBodiesDriveTheBonesAndTheJointsHoldWithinTheirLimits) {
    ground();
    // Animated for a while, then switched in the middle of a move.
    for (int i = 0; i < 10; ++i) {
        bones[0].object->transform().setLocalEulerAngles({0.0f, 3.0f * static_cast<float>(i), 0.0f});
        character->transform().translate({0.05f, 0.0f, 0.0f});
        step();
    }
    bones[0].object->transform().setLocalEulerAngles({10.0f, 30.0f, 0.0f});
    setRagdoll(true);
    // A shove, as an explosion would give the pelvis.
    body(bones[0].object)
        .pushExplosion(400.0f, bones[0].object->transform().position() + glm::vec3(0.3f, -0.2f, 0.5f), 3.0f);
    // The worst of each, while it falls and lands, and over its last half second, at rest.
    struct Worst {
        float gap = 0.0f;
        float swing = 0.0f;
        float hinge = 0.0f;
    } falling, resting;
    for (int i = 0; i < 150; ++i) {
        step();
        ASSERT_TRUE(bodiesOnBones(1e-4f)) << "step " << i;
        Worst& worst = i < 125 ? falling : resting;
        for (const Bone& b : bones) {
            if (!b.parent) {
                continue;
            }
            // The joint's anchor is the bone's origin: it stays where the parent bone holds it.
            const glm::vec3 held = b.parent->transform().transformPoint(b.restLocal);
            worst.gap = std::max(worst.gap, glm::length(held - b.object->transform().position()));
            const glm::quat relative =
                glm::conjugate(b.parent->transform().rotation()) * b.object->transform().rotation();
            const glm::vec3 axis = relative * glm::vec3(0, 1, 0);
            if (b.hinge) {
                worst.hinge = std::max(worst.hinge, glm::degrees(glm::angle(relative)));
                // A hinge turns about its own X only: its Y stays across X.
                ASSERT_NEAR(axis.x, 0.0f, 0.2f) << b.object->name() << " step " << i;
            } else {
                worst.swing = std::max(worst.swing, glm::degrees(std::acos(std::clamp(axis.y, -1.0f, 1.0f))));
            }
        }
    }
    // Landing and the shove strain the joints for a few steps (the solver's limits are soft), far less
    // than a loose joint would swing; at rest they are within their limits.
    EXPECT_LT(falling.gap, 0.08f);
    EXPECT_LT(falling.swing, kSwing + 25.0f);
    EXPECT_LT(falling.hinge, kHinge + 25.0f);
    EXPECT_LT(resting.gap, 0.02f);
    EXPECT_LT(resting.swing, kSwing + 3.0f);
    EXPECT_LT(resting.hinge, kHinge + 3.0f);
    // Something bent: the limits were reached, not merely never tried.
    EXPECT_GT(std::max(falling.swing, falling.hinge), kSwing);
    // It fell: the hips lie near the ground, well below where they stood (1.2 m).
    EXPECT_LT(bones[0].object->transform().position().y, 0.5f);
    for (const Bone& b : bones) {
        EXPECT_GT(b.object->transform().position().y, -0.05f)
            << b.object->name() << " went through the ground";
        EXPECT_TRUE(b.object->getComponent<engine::Joint>() == nullptr ||
                    b.object->getComponent<engine::Joint>()->holding());
    }
}

// Switching keeps the pose the bone has now (also one moved this very frame) and starts the body still:
// no velocity left from the kinematic motion before, none from the dynamic fall when switched back.
TEST_F(RagdollTest, SwitchingKinematicAndDynamicKeepsThePoseAndLeavesNoVelocity) {
    SceneObject* hips = bones[0].object;
    for (Bone& b : bones) {
        body(b.object).setUseGravity(false);
    }
    // Moving fast as a kinematic body: the simulation reads 10 m/s from the moves.
    for (int i = 0; i < 5; ++i) {
        character->transform().translate({0.2f, 0.0f, 0.0f});
        step();
    }
    EXPECT_NEAR(body(hips).velocity().x, 10.0f, 1e-3f);
    // Moved once more and switched in the same frame: it starts from there, at rest.
    character->transform().translate({0.2f, 0.0f, 0.0f});
    const glm::vec3 movedTo = hips->transform().position();
    setRagdoll(true);
    step();
    EXPECT_TRUE(near(body(hips).position(), movedTo, 1e-3f));
    EXPECT_LT(glm::length(body(hips).velocity()), 0.05f);

    // A velocity set right after the switch counts.
    setRagdoll(false);
    step();
    setRagdoll(true);
    for (Bone& b : bones) {
        body(b.object).setVelocity({0.0f, 0.0f, 3.0f});
    }
    step();
    EXPECT_NEAR(body(hips).velocity().z, 3.0f, 1e-3f);

    // Back to kinematic mid-flight: the bone stays where the body was, and nothing drifts on.
    step(5);
    const glm::vec3 flying = hips->transform().position();
    setRagdoll(false);
    step(3);
    EXPECT_TRUE(near(hips->transform().position(), flying, 1e-4f));
    EXPECT_TRUE(near(body(hips).position(), flying, 1e-4f));
    EXPECT_LT(glm::length(body(hips).velocity()), 1e-4f);
}

// The shipped layer settings keep a character's ragdoll out of its own rolling sphere: the bones fall
// through a "Player" sphere to the ground, and rest on the same sphere on the default layer.
TEST_F(RagdollTest, TheShippedLayerSettingsKeepRagdollsOffThePlayersSphere) {
    std::string error;
    auto settings =
        engine::Files::readText(std::filesystem::path(ROLLBOMB_SOURCE_DIR) / "assets/data/LayerSettings.json",
                                engine::FileKind::Data, error);
    ASSERT_TRUE(settings) << error;
    data.write("data/LayerSettings.json", *settings);
    ASSERT_TRUE(engine::LayerSettings::readProjectSettings(rt().assets()));
    const int player = engine::LayerNames::indexOf("Player");
    ASSERT_EQ(engine::LayerNames::indexOf("Ragdoll"), kRagdollLayer);
    ASSERT_GE(player, 0);
    EXPECT_FALSE(engine::contains(engine::LayerNames::collidesWith(kRagdollLayer), player));
    EXPECT_TRUE(engine::contains(engine::LayerNames::collidesWith(kRagdollLayer), 0));

    ground();
    SceneObject* sphere = ball("Sphere", {0.0f, 1.0f, 0.0f}, 1.0f);
    body(sphere).setKinematic(true);
    character->transform().setPosition({0.0f, 3.0f, 0.0f});
    struct Case {
        int sphereLayer;
        bool throughTheSphere;
    };
    for (const Case c : {Case{player, true}, Case{0, false}}) {
        SCOPED_TRACE(engine::LayerNames::nameOf(c.sphereLayer));
        sphere->setLayer(c.sphereLayer);
        setRagdoll(false);
        character->transform().setPosition({0.0f, 3.0f + 0.01f * static_cast<float>(c.sphereLayer), 0.0f});
        for (Bone& b : bones) {
            b.object->transform().setLocalPosition(b.restLocal);
            b.object->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
        }
        step();
        setRagdoll(true);
        step(75);
        const float hips = bones[0].object->transform().position().y;
        // Through it, the ragdoll lies or stands on the ground (hips at most a leg's length up); on it, the
        // hips stay above its top at 2 m.
        if (c.throughTheSphere) {
            EXPECT_LT(hips, 1.2f);
        } else {
            EXPECT_GT(hips, 1.9f);
        }
    }
}

} // namespace
