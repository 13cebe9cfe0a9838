#include "game/Gameplay/Feedback/IKControl.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/objects/Rotation.h"
#include "support/AnimFixture.h"
#include "support/CoreFixture.h"

namespace {

using coretest::near;
using coretest::sameRotation;
using engine::AvatarIKGoal;
using Gameplay::IKControl;

// The rig stands at (0, 0, 5) turned 90° to the right, so looking forward is looking along +X. The hand
// targets hang under a turned holder, so their world pose differs from their local one.
class IKControlTest : public AnimTest {
protected:
    IKControlTest() {
        rig->transform().setPositionAndRotation({0.0f, 0.0f, 5.0f},
                                                engine::Rotation::fromEuler({0.0f, 90.0f, 0.0f}));
        holder->transform().setPositionAndRotation({1.0f, 1.0f, 1.0f},
                                                   engine::Rotation::fromEuler({0.0f, 0.0f, 30.0f}));
        for (engine::SceneObject* hand : {left, right}) {
            hand->transform().setParent(&holder->transform(), false);
        }
        left->transform().setLocalPosition({-0.3f, 0.0f, 0.0f});
        right->transform().setLocalPosition({0.3f, 0.0f, 0.0f});
        right->transform().setLocalRotation(engine::Rotation::fromEuler({45.0f, 0.0f, 0.0f}));
        start();
        ik = rig->addComponent<IKControl>();
        ik->leftHandTarget = left;
        ik->rightHandTarget = right;
        ik->LookAtWeight = 0.6f;
        ik->HandsWeight = 0.8f;
    }
    void expectHandWeights(float weight) {
        for (AvatarIKGoal goal : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
            EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(goal), weight);
            EXPECT_FLOAT_EQ(animator->GetIKRotationWeight(goal), weight);
        }
    }

    engine::SceneObject* holder = rt.createObject("Holder");
    engine::SceneObject* left = rt.createObject("LeftTarget");
    engine::SceneObject* right = rt.createObject("RightTarget");
    IKControl* ik = nullptr;
};

// Switched off, every weight is 0 in the animator's pass and no goal is touched.
TEST_F(IKControlTest, InactiveSetsEveryWeightToZeroAndNoGoals) {
    steps(2);
    EXPECT_FLOAT_EQ(animator->GetLookAtWeight(), 0.0f);
    expectHandWeights(0.0f);
    EXPECT_TRUE(near(animator->GetIKPosition(AvatarIKGoal::RightHand), glm::vec3(0.0f)));
    EXPECT_TRUE(near(animator->GetIKPosition(AvatarIKGoal::LeftHand), glm::vec3(0.0f)));
    EXPECT_TRUE(near(animator->GetLookAtPosition(), glm::vec3(0.0f)));
}

// Switched on, the hands' goals are the targets' world poses with HandsWeight, and the head looks 3 m
// ahead of the character with LookAtWeight until told where to look.
TEST_F(IKControlTest, ActivePutsTheHandsOnTheTargetsAndTheHeadOnItsPoint) {
    ik->IKActive = true;
    steps(1);
    expectHandWeights(0.8f);
    EXPECT_FLOAT_EQ(animator->GetLookAtWeight(), 0.6f);
    EXPECT_TRUE(near(animator->GetIKPosition(AvatarIKGoal::LeftHand), left->transform().position()));
    EXPECT_TRUE(near(animator->GetIKPosition(AvatarIKGoal::RightHand), right->transform().position()));
    EXPECT_TRUE(
        sameRotation(animator->GetIKRotation(AvatarIKGoal::RightHand), right->transform().rotation(), 1e-5f));
    EXPECT_TRUE(near(animator->GetLookAtPosition(), {3.0f, 0.0f, 5.0f}));

    ik->HeadLookAt({-4.0f, 2.0f, 0.0f});
    holder->transform().translate({0.0f, 0.0f, 2.0f});
    steps(1);
    EXPECT_TRUE(near(animator->GetLookAtPosition(), {-4.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(near(animator->GetIKPosition(AvatarIKGoal::LeftHand), left->transform().position()));
}

// With LookAtWeight 0 the look-at point is left alone, and a hand without a target gets its weight but
// no goal.
TEST_F(IKControlTest, ZeroLookAtWeightAndAMissingTargetSetNoGoal) {
    ik->IKActive = true;
    ik->LookAtWeight = 0.0f;
    ik->leftHandTarget = nullptr;
    steps(1);
    EXPECT_FLOAT_EQ(animator->GetLookAtWeight(), 0.0f);
    EXPECT_TRUE(near(animator->GetLookAtPosition(), glm::vec3(0.0f)));
    expectHandWeights(0.8f);
    EXPECT_TRUE(near(animator->GetIKPosition(AvatarIKGoal::LeftHand), glm::vec3(0.0f)));
    EXPECT_TRUE(near(animator->GetIKPosition(AvatarIKGoal::RightHand), right->transform().position()));
}

} // namespace
