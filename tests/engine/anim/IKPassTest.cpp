#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "HumanoidFixture.h"
#include "engine/anim/IKSolver.h"
#include "engine/core/base/Log.h"
#include "support/CoreFixture.h"

namespace {

using engine::AvatarIKGoal;

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float degreesBetween(const glm::vec3& a, const glm::vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// The offset of `point` from the line through `from` along `direction`, square to it.
glm::vec3 offLine(const glm::vec3& point, const glm::vec3& from, const glm::vec3& direction) {
    const glm::vec3 d = glm::normalize(direction);
    const glm::vec3 v = point - from;
    return v - d * glm::dot(v, d);
}

std::string print(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

} // namespace

// Each case sets the left hand's goal (and the mirrored one for the right hand) relative to the shoulder,
// and checks where the arm ends up after one frame.
TEST_F(HumanoidTest, ArmsReachTheirGoalsByTheLawOfCosines) {
    const float inf = std::numeric_limits<float>::infinity();
    enum class Expect { AtGoal, Between, Stretched, Folded, Unmoved };
    struct Case {
        const char* name;
        const char* state;
        glm::vec3 goal; // the left hand's, from its shoulder; the right hand's is mirrored in X
        float weight;
        Expect expect;
    };
    const Case cases[] = {
        {"reachable, in front and below", "Idle", {-0.2f, -0.1f, 0.3f}, 1.0f, Expect::AtGoal},
        {"reachable from a bent arm", "Bent", {-0.1f, -0.3f, 0.1f}, 1.0f, Expect::AtGoal},
        {"along the straight arm, nearer", "Idle", {-0.4f, 0.0f, 0.0f}, 1.0f, Expect::AtGoal},
        {"half the weight", "Idle", {-0.1f, -0.2f, 0.3f}, 0.5f, Expect::Between},
        {"out of reach", "Idle", {-2.0f, 0.5f, 1.0f}, 1.0f, Expect::Stretched},
        {"out of reach from a bent arm", "Bent", {0.0f, 3.0f, 0.0f}, 1.0f, Expect::Stretched},
        {"on the shoulder", "Idle", {0.0f, 0.0f, 0.0f}, 1.0f, Expect::Folded},
        {"on the shoulder of a bent arm", "Bent", {0.0f, 0.0f, 0.0f}, 1.0f, Expect::Folded},
        {"not a number", "Idle", {inf, 0.0f, 0.0f}, 1.0f, Expect::Unmoved},
    };
    const float upperLength = 0.3f, lowerLength = 0.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (animator) {
            rt.destroyImmediate(animator);
            rt.destroyImmediate(rig->getComponent<IKDriver>());
            rt.step(0.0);
        }
        for (const char* name :
             {"UpperArm.L", "LowerArm.L", "UpperArm.R", "LowerArm.R", "Hand.L", "Hand.R"}) {
            bone(name).setLocalRotation(glm::quat(1, 0, 0, 0));
        }
        // The animated pose, before any goal: one frame without weights.
        IKDriver& driver = drive(c.state, nullptr);
        for (const char* side : {"L", "R"}) {
            const std::string s = side;
            const float mirror = s == "L" ? 1.0f : -1.0f;
            const glm::vec3 shoulder = bone("UpperArm." + s).position();
            const glm::vec3 animatedElbow = bone("LowerArm." + s).position();
            const glm::vec3 animatedHand = bone("Hand." + s).position();
            const glm::vec3 goal = shoulder + glm::vec3(c.goal.x * mirror, c.goal.y, c.goal.z);
            driver.onPass = [&, goal, s](engine::Animator& a) {
                const AvatarIKGoal g = s == "L" ? AvatarIKGoal::LeftHand : AvatarIKGoal::RightHand;
                a.SetIKPosition(g, goal);
                a.SetIKPositionWeight(g, c.weight);
            };
            steps(1);
            driver.onPass = nullptr;
            const glm::vec3 elbow = bone("LowerArm." + s).position();
            const glm::vec3 hand = bone("Hand." + s).position();
            SCOPED_TRACE("side " + s + ": hand at " + print(hand) + ", elbow at " + print(elbow));
            ASSERT_TRUE(finite(hand) && finite(elbow));
            EXPECT_NEAR(glm::length(elbow - shoulder), upperLength, 1e-4f);
            EXPECT_NEAR(glm::length(hand - elbow), lowerLength, 1e-4f);
            switch (c.expect) {
            case Expect::AtGoal:
                EXPECT_LT(glm::length(hand - goal), 1e-3f);
                break;
            case Expect::Between:
                EXPECT_LT(glm::length(hand - (animatedHand + (goal - animatedHand) * c.weight)), 1e-3f);
                break;
            case Expect::Stretched:
                // Straight toward the goal, as far as the arm goes.
                EXPECT_LT(glm::length(offLine(elbow, shoulder, goal - shoulder)), 1e-3f);
                EXPECT_LT(glm::length(hand - (shoulder +
                                              glm::normalize(goal - shoulder) * (upperLength + lowerLength))),
                          1e-3f);
                break;
            case Expect::Folded:
                EXPECT_NEAR(glm::length(hand - shoulder), upperLength - lowerLength, 1e-3f);
                break;
            case Expect::Unmoved:
                EXPECT_LT(glm::length(hand - animatedHand), 1e-6f);
                break;
            }
            if (c.expect == Expect::AtGoal || c.expect == Expect::Between) {
                // The elbow stands out on the side it did in the animated pose; a straight arm's toward
                // the character's back.
                const glm::vec3 before = offLine(animatedElbow, shoulder, animatedHand - shoulder);
                const glm::vec3 after = offLine(elbow, shoulder, hand - shoulder);
                const glm::vec3 standsOut = glm::length(before) > 1e-4f ? before : glm::vec3(0, 0, -1);
                EXPECT_GT(glm::dot(after, standsOut), 0.0f);
            }
        }
    }
}

TEST_F(HumanoidTest, TheHandTurnsTowardTheGoalRotationByItsWeight) {
    const glm::quat goal = glm::angleAxis(glm::radians(80.0f), glm::normalize(glm::vec3(1, 1, 0)));
    IKDriver& driver = drive("Bent", nullptr);
    const glm::quat animated = bone("Hand.L").rotation();
    for (const float weight : {1.0f, 0.5f}) {
        driver.onPass = [&](engine::Animator& a) {
            a.SetIKRotation(AvatarIKGoal::LeftHand, goal);
            a.SetIKRotationWeight(AvatarIKGoal::LeftHand, weight);
        };
        steps(1);
        const glm::quat expected = engine::ClipSampler::shortSlerp(animated, goal, weight);
        EXPECT_TRUE(coretest::sameRotation(bone("Hand.L").rotation(), expected)) << "weight " << weight;
        // Its position is the animated one: only the rotation had a weight.
        EXPECT_TRUE(glm::length(bone("Hand.L").position() - glm::vec3(-0.5f, 1.45f, 0.25f)) < 1e-5f);
    }
}

TEST_F(HumanoidTest, LookAtTurnsTheHeadAndChestForwardTowardThePointWithinAQuarterTurn) {
    struct Case {
        const char* name;
        glm::vec3 point;
        float weight, bodyWeight;
        float headAngle;  // degrees between the head's forward and the way to the point afterwards
        float chestShare; // how much of the way the chest turned toward its own direction to the point
    };
    const Case cases[] = {
        {"ahead to the right and up", {1.0f, 2.5f, 3.0f}, 1.0f, 0.0f, 0.0f, 0.0f},
        {"with the body's share", {2.0f, 1.0f, 1.5f}, 1.0f, 0.5f, 0.0f, 0.5f},
        {"half the weight", {3.0f, 1.6f, 3.0f}, 0.5f, 0.0f, 22.5f, 0.0f},
        {"straight behind: a quarter turn", {0.0f, 1.6f, -4.0f}, 1.0f, 0.0f, 90.0f, 0.0f},
        {"behind to the left: a quarter turn", {-1.0f, 1.6f, -3.0f}, 1.0f, 0.0f, 90.0f - 18.43f, 0.0f},
    };
    IKDriver& driver = drive("Idle", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 chestToPoint = c.point - bone("Chest").position();
        driver.onPass = [&](engine::Animator& a) {
            a.SetLookAtPosition(c.point);
            a.SetLookAtWeight(c.weight, c.bodyWeight, 1.0f);
        };
        steps(1);
        const engine::Transform& head = bone("Head");
        EXPECT_TRUE(finite(head.forward()));
        EXPECT_NEAR(degreesBetween(head.forward(), c.point - head.position()), c.headAngle, 0.1f);
        const float chestWas = degreesBetween(glm::vec3(0, 0, 1), chestToPoint);
        const float chestIs = degreesBetween(bone("Chest").forward(), chestToPoint);
        EXPECT_NEAR(chestIs, chestWas * (1.0f - c.chestShare), 0.1f);
        // The legs stay as they were.
        EXPECT_TRUE(glm::length(bone("Foot.L").position() - glm::vec3(-0.1f, 0.1f, 0)) < 1e-5f);
    }
    // The same point turned to again and again gives the same pose, not more.
    const glm::quat once = bone("Head").rotation();
    steps(3);
    EXPECT_TRUE(coretest::sameRotation(bone("Head").rotation(), once));
}

// The twin has no IK driver: every bone of the driven rig must match it exactly whenever the weights
// are 0, also after frames in which they were not.
TEST_F(HumanoidTest, ZeroWeightsLeaveTheSampledPoseExactly) {
    engine::SceneObject* twin = rt.createObject("Twin");
    build(*twin);
    auto* twinAnimator = twin->addComponent<engine::Animator>();
    twinAnimator->controller = controller;
    twinAnimator->useClips(model_);
    bool weighted = false;
    drive("Bent", [&](engine::Animator& a) {
        for (const AvatarIKGoal g : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
            a.SetIKPosition(g, {0.0f, 1.0f, 0.5f});
            a.SetIKRotation(g, glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
            a.SetIKPositionWeight(g, weighted ? 1.0f : 0.0f);
            a.SetIKRotationWeight(g, weighted ? 1.0f : 0.0f);
        }
        a.SetLookAtPosition({3.0f, 3.0f, 1.0f});
        a.SetLookAtWeight(weighted ? 1.0f : 0.0f, 1.0f, 1.0f);
    });
    const std::vector<std::string> names = {"Hips",       "Spine",      "Chest",  "Neck",       "Head",
                                            "UpperArm.L", "LowerArm.L", "Hand.L", "UpperArm.R", "LowerArm.R",
                                            "Hand.R",     "UpperLeg.L", "Foot.R"};
    auto samePose = [&]() {
        for (const std::string& name : names) {
            const engine::Transform& a = bone(name);
            const engine::Transform& b = bone(name, twin);
            if (a.localRotation() != b.localRotation() || a.localPosition() != b.localPosition()) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(samePose());
    weighted = true;
    steps(2);
    EXPECT_FALSE(samePose());
    weighted = false;
    steps(1);
    EXPECT_TRUE(samePose());
}

TEST_F(HumanoidTest, EveryPassStartsWithTheWeightsAtZero) {
    std::vector<float> seen;
    int passes = 0;
    drive("Idle", [&](engine::Animator& a) {
        seen.push_back(a.GetIKPositionWeight(AvatarIKGoal::LeftHand) +
                       a.GetIKRotationWeight(AvatarIKGoal::RightHand) + a.GetLookAtWeight());
        if (passes++ == 1) {
            a.SetIKPosition(AvatarIKGoal::LeftHand, {-0.3f, 1.2f, 0.3f});
            a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
            a.SetIKRotationWeight(AvatarIKGoal::RightHand, 1.0f);
            a.SetLookAtWeight(1.0f);
        }
    });
    steps(1);
    // The goal holds in the frame it was set, and is gone in the next.
    EXPECT_LT(glm::length(bone("Hand.L").position() - glm::vec3(-0.3f, 1.2f, 0.3f)), 1e-3f);
    steps(2);
    EXPECT_EQ(seen, (std::vector<float>{0, 0, 0, 0}));
    EXPECT_LT(glm::length(bone("Hand.L").position() - glm::vec3(-0.75f, 1.45f, 0)), 1e-5f);
}

// A weight given without a goal (a hand target left unset) keeps the hand where the clip puts it: each
// pass's goals start at the hands' sampled poses, not at an earlier goal or the world's origin.
TEST_F(HumanoidTest, AWeightWithoutAGoalKeepsTheHandWhereTheClipPutsIt) {
    bool withGoal = true;
    drive("Idle", [&](engine::Animator& a) {
        if (withGoal) {
            a.SetIKPosition(AvatarIKGoal::LeftHand, {-0.3f, 1.2f, 0.3f});
        }
        a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
        a.SetIKRotationWeight(AvatarIKGoal::LeftHand, 1.0f);
    });
    steps(1);
    withGoal = false;
    EXPECT_LT(glm::length(bone("Hand.L").position() - glm::vec3(-0.3f, 1.2f, 0.3f)), 1e-3f);
    steps(2);
    EXPECT_LT(glm::length(bone("Hand.L").position() - glm::vec3(-0.75f, 1.45f, 0)), 1e-4f)
        << print(bone("Hand.L").position());
}

TEST_F(HumanoidTest, AGoalOnARigWithoutItsBonesIsSkippedAndReportedOnce) {
    rt.destroyImmediate(&bone("LowerArm.R").sceneObject());
    engine::LogCapture log;
    drive("Idle", [](engine::Animator& a) {
        a.SetIKPosition(AvatarIKGoal::RightHand, {0.3f, 1.2f, 0.3f});
        a.SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        a.SetIKPosition(AvatarIKGoal::LeftHand, {-0.3f, 1.2f, 0.3f});
        a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    });
    steps(3);
    EXPECT_TRUE(log.contains("Animator: 'Rig': an IK goal is set for the right hand but the rig has no "
                             "'LowerArm.R', 'Hand.R'; the goal is skipped"))
        << testing::PrintToString(log.texts());
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
    EXPECT_LT(glm::length(bone("Hand.L").position() - glm::vec3(-0.3f, 1.2f, 0.3f)), 1e-3f);
}

// Direct cases of the solver's helpers that the pass reaches only with unlucky poses.
TEST(IKSolver, FromToAndTheConeClampStayFiniteForOppositeAndZeroDirections) {
    const glm::vec3 z(0, 0, 1);
    struct Case {
        glm::vec3 from, to;
    };
    const Case cases[] = {{z, z}, {z, -z}, {z, {0, 0, 0}}, {{0, 0, 0}, z}, {{1, 2, 3}, {-1, -2, -3}}};
    for (const Case& c : cases) {
        const glm::quat q = engine::IKSolver::fromTo(c.from, c.to);
        ASSERT_TRUE(std::isfinite(q.w) && finite(glm::vec3(q.x, q.y, q.z)));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        if (glm::length(c.from) > 0 && glm::length(c.to) > 0) {
            EXPECT_LT(glm::length(q * glm::normalize(c.from) - glm::normalize(c.to)), 1e-5f);
        }
    }
    const glm::vec3 clamped = engine::IKSolver::clampToCone(-z, z, glm::radians(90.0f), {0, 1, 0});
    EXPECT_NEAR(degreesBetween(clamped, z), 90.0f, 1e-3f);
    EXPECT_NEAR(clamped.y, 0.0f, 1e-5f); // turned about the fallback axis: sideways
}
