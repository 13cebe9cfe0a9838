/*
 * Checks that joints hold bodies together, keep to their limits and let go when they lose what
 * they hold. Each test builds its bodies, adds joints whose anchors are given in the local space
 * of their own object, then steps and measures world positions through the transforms. The last
 * two tests also read the log, where a joint reports why it holds nothing.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "support/PhysicsFixture.h"

#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"

namespace {

using engine::SceneObject;
using physicstest::PhysicsTest;

class JointTest : public PhysicsTest {
protected:
    // Links of 0.2 × 0.8 × 0.2 m hanging down from (0, 10, 0), each held at its top by a cone-twist
    // joint to the one above (the first to the world).
    std::vector<SceneObject*> chain(int links) {
        std::vector<SceneObject*> out;
        for (int i = 0; i < links; ++i) {
            // Spacing equals link height, so the anchors start out matched: link 0 at y = 9.6 ends
            // at 9.2, and link 1 at 8.8 has its top at 9.2 too.
            SceneObject* link =
                box("Link" + std::to_string(i), {0.0f, 9.6f - 0.8f * static_cast<float>(i), 0.0f}, 1.0f,
                    {0.2f, 0.8f, 0.2f});
            auto* joint = link->addComponent<engine::ConeTwistJoint>();
            joint->setAnchor({0.0f, 0.4f, 0.0f});
            joint->setConnectedBody(out.empty() ? nullptr : &body(out.back()));
            out.push_back(link);
        }
        return out;
    }
};

TEST_F(JointTest, AChainHangsTogetherFromItsAnchorWhenPushed) {
    auto links = chain(8);
    body(links.back()).push({6.0f, 0.0f, 2.0f}, engine::PushMode::Impulse);
    for (int i = 0; i < 150; ++i) {
        step();
        // Bodies coming and going elsewhere (bullets, say) leave the chain's joints as they are.
        box("Elsewhere" + std::to_string(i), {50.0f, 1.0f + static_cast<float>(i), 0.0f});
        // Starts at 1 because link 0 has no link above; its top is measured against the world
        // anchor after the loop.
        for (size_t k = 1; k < links.size(); ++k) {
            // The top of each link stays at the bottom of the one above.
            const glm::vec3 top = links[k]->transform().transformPoint({0.0f, 0.4f, 0.0f});
            const glm::vec3 bottom = links[k - 1]->transform().transformPoint({0.0f, -0.4f, 0.0f});
            ASSERT_LT(glm::length(top - bottom), 0.1f) << "link " << k << " at step " << i;
        }
    }
    const glm::vec3 top = links[0]->transform().transformPoint({0.0f, 0.4f, 0.0f});
    EXPECT_LT(glm::length(top - glm::vec3(0.0f, 10.0f, 0.0f)), 0.05f);
    for (SceneObject* l : links) {
        EXPECT_TRUE(l->getComponent<engine::ConeTwistJoint>()->holding());
    }
}

TEST_F(JointTest, AHingeTurnsOnlyAboutItsAxisAndWithinItsLimits) {
    SceneObject* door = box("Door", {0.5f, 0.0f, 0.0f}, 1.0f, {1.0f, 2.0f, 0.1f});
    body(door).setUseGravity(false);
    auto* hinge = door->addComponent<engine::HingeJoint>();
    // With the door centred at x = 0.5 this puts the hinge at the world origin, so the length of
    // the transformed point below is directly its drift.
    hinge->setAnchor({-0.5f, 0.0f, 0.0f});
    hinge->setAxis({0.0f, 1.0f, 0.0f});
    hinge->setUseLimits(true);
    hinge->setLimits(-30.0f, 30.0f);
    float widest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        // Set afresh before each step so the door keeps pressing on its limit. At 5 rad/s a 0.02 s
        // step turns it about 5.7 degrees, so 30 degrees is reached in about six steps.
        body(door).setAngularVelocity({0.0f, 5.0f, 0.0f});
        step();
        const glm::vec3 forward = door->transform().rotation() * glm::vec3(1, 0, 0);
        // Turning by a positive angle about +Y takes X towards -Z; the absolute value makes the
        // angle positive on either side.
        widest = std::max(widest, glm::degrees(std::atan2(std::abs(forward.z), forward.x)));
        // The hinge side stays put.
        EXPECT_LT(glm::length(door->transform().transformPoint({-0.5f, 0.0f, 0.0f})), 0.05f);
        EXPECT_NEAR(forward.y, 0.0f, 0.02f);
    }
    // The lower bound shows the limit was really reached; the upper one leaves 3 degrees of give.
    EXPECT_GT(widest, 25.0f);
    EXPECT_LT(widest, 33.0f);
}

TEST_F(JointTest, AJointWhoseConnectedBodyIsDestroyedLetsGoCleanly) {
    SceneObject* post = box("Post", {0.0f, 5.0f, 0.0f});
    // A kinematic post is not moved by gravity or by the weight, so the weight's height depends on
    // the joint alone.
    body(post).setKinematic(true);
    SceneObject* weight = box("Weight", {0.0f, 3.9f, 0.0f});
    auto* joint = weight->addComponent<engine::FixedJoint>();
    joint->setConnectedBody(&body(post));
    step(20);
    EXPECT_TRUE(joint->holding());
    EXPECT_NEAR(weight->transform().position().y, 3.9f, 0.05f);
    rt().destroy(post);
    // There is no ground here: 0.8 s of falling carries the weight well below 2 m once it is
    // released.
    step(40);
    EXPECT_FALSE(joint->holding());
    EXPECT_EQ(joint->connectedBody(), nullptr);
    EXPECT_LT(weight->transform().position().y, 2.0f);
    EXPECT_TRUE(log.contains("Physics: the joint on 'Weight' lets go: its connected body is gone"));
}

TEST_F(JointTest, AJointWithoutABodyOnItsObjectIsLoggedAndHoldsNothing) {
    SceneObject* lone = object("Lone");
    auto* joint = lone->addComponent<engine::HingeJoint>();
    step(2);
    EXPECT_FALSE(joint->holding());
    EXPECT_TRUE(log.contains("Physics: the joint on 'Lone' has no RigidBody on its object"));
}

} // namespace
