/*
 * Checks that a MultiParent keeps its object at a fixed place in the frame of a parent it is not
 * attached to, with rotationWeight scaling only how far it turns along. follower() sets up the
 * pair, moves the parent and steps once, so each test starts with the follower already carried
 * along.
 */
#include "game/Gameplay/Props/MultiParent.h"

#include <glm/geometric.hpp>

#include "PropScene.h"
#include "engine/core/objects/Rotation.h"

namespace {

using Gameplay::MultiParent;

// A follower 2 m in front of its parent, not attached to it; the parent then moves to (5, 0, 0) and
// turns 90° about Y.
class MultiParentTest : public props_test::PropScene {
protected:
    MultiParent& follower(float rotationWeight) {
        parent = object("Parent");
        child = object("Follower", {0.0f, 0.0f, 2.0f});
        // The parent and the weight are set before activation, while the parent is still at the
        // origin, so the offset to keep is (0, 0, 2).
        child->setActive(false);
        auto* follow = child->addComponent<MultiParent>();
        follow->rotationWeight = rotationWeight;
        follow->parent = parent;
        child->setActive(true);
        parent->transform().setPosition({5.0f, 0.0f, 0.0f});
        parent->transform().setRotation(engine::Rotation::fromEuler({0.0f, 90.0f, 0.0f}));
        steps(1);
        return *follow;
    }

    engine::SceneObject* parent = nullptr;
    engine::SceneObject* child = nullptr;
};

TEST_F(MultiParentTest, FollowsThePositionAndTurnsByTheWeight) {
    // rotation weight, the follower's forward after the parent's turn
    const std::pair<float, glm::vec3> cases[] = {
        {0.0f, {0.0f, 0.0f, 1.0f}},
        {0.5f, glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f))},
        {1.0f, {1.0f, 0.0f, 0.0f}},
    };
    for (const auto& [weight, forward] : cases) {
        SCOPED_TRACE(weight);
        follower(weight);
        EXPECT_EQ(child->transform().parent(), nullptr);
        // The offset (0, 0, 2) turned 90° about Y is (2, 0, 0); added to (5, 0, 0) it gives (7, 0,
        // 0) whatever the weight.
        EXPECT_NEAR(glm::distance(child->transform().position(), glm::vec3(7.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(child->transform().forward(), forward), 0.0f, 1e-5f);
        rt.destroyImmediate(parent);
        rt.destroyImmediate(child);
    }
}

// At the switch the follower is at (7, 0, 0), which is (7, -10, 0) from the new parent; with that
// parent at y 20 it belongs at (7, 10, 0). The old parent jumps to x -50 to show that it no longer
// counts.
TEST_F(MultiParentTest, SetParentKeepsWhereItIsRelativeToTheNewParent) {
    MultiParent& follow = follower(0.0f);
    engine::SceneObject* other = object("Other", {0.0f, 10.0f, 0.0f});
    follow.SetParent(other);
    other->transform().setPosition({0.0f, 20.0f, 0.0f});
    parent->transform().setPosition({-50.0f, 0.0f, 0.0f});
    steps(1);
    EXPECT_NEAR(glm::distance(child->transform().position(), glm::vec3(7.0f, 10.0f, 0.0f)), 0.0f, 1e-5f);
    // Without a parent it stays where it is.
    follow.SetParent(nullptr);
    other->transform().setPosition({0.0f, 0.0f, 0.0f});
    steps(1);
    EXPECT_NEAR(glm::distance(child->transform().position(), glm::vec3(7.0f, 10.0f, 0.0f)), 0.0f, 1e-5f);
}

} // namespace
