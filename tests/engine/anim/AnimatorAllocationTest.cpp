/*
 * Counts heap allocations while animation frames run and expects none, once for state changes with
 * blends and fades and once for the IK pass. Both tests set everything up and run two frames
 * before they start counting, so that memory taken at the start is not held against the steady
 * frames. Each ends with a look at a bone, since a frame that animates nothing would allocate
 * nothing either.
 */
#include "../bench/AllocationCounter.h"
#include <cmath>

#include "HumanoidFixture.h"

TEST_F(AnimTest, SteadyFramesWithBlendsFadesAndTransitionsDoNotAllocate) {
    State move;
    move.name = "Move";
    move.blendParameter = "speed";
    move.blend.resize(3);
    move.blend[0].clip = "Idle";
    move.blend[1].clip = "Walk";
    move.blend[1].threshold = 0.5f;
    move.blend[2].clip = "Run";
    move.blend[2].threshold = 1.0f;
    controller->states.push_back(move);
    controller->defaultState = "Move";
    Transition toJump = transition("", "Jump", {condition("Jump", Mode::Trigger)});
    toJump.anyState = true;
    toJump.duration = 0.2f;
    Transition back = transition("Jump", "Move");
    back.hasExitTime = true;
    back.exitTime = 0.5f;
    back.duration = 0.2f;
    controller->transitions = {toJump, back};
    engine::Animator& a = start();
    const uint32_t speed = engine::Animator::hash("speed");
    const uint32_t jump = engine::Animator::hash("Jump");
    steps(2);

    alloc_counter::start();
    // The speed sweeps from 0 to 0.9 and crosses the threshold at 0.5, so both pairs of
    // neighbouring clips get mixed. The trigger is set at frames 0, 15, 30 and 45, which brings
    // fades into the count.
    for (int i = 0; i < 60; ++i) {
        a.SetFloat(speed, static_cast<float>(i % 10) / 10.0f);
        if (i % 15 == 0) {
            a.SetTrigger(jump);
        }
        system.onPhase(engine::FramePhase::Animation);
    }
    EXPECT_EQ(alloc_counter::stop(), 0);
    EXPECT_NE(hipX(), 0.0f);
}

TEST_F(HumanoidTest, SteadyFramesOfTheIKPassWithEveryGoalSetDoNotAllocate) {
    float phase = 0.0f;
    drive("Bent", [&](engine::Animator& a) {
        // Moves on with each call, so the goals differ from frame to frame and the pass has new
        // poses to solve.
        phase += 0.1f;
        for (const auto goal : {engine::AvatarIKGoal::LeftHand, engine::AvatarIKGoal::RightHand}) {
            a.SetIKPosition(goal, {std::sin(phase) * 0.3f, 1.2f, 0.3f});
            a.SetIKRotation(goal, glm::angleAxis(phase, glm::vec3(0, 1, 0)));
            a.SetIKPositionWeight(goal, 1.0f);
            a.SetIKRotationWeight(goal, 0.5f);
        }
        a.SetLookAtPosition({std::cos(phase), 1.6f, -2.0f});
        a.SetLookAtWeight(1.0f, 0.5f, 1.0f);
    });
    steps(2);
    const glm::quat before = bone("Head").rotation();

    alloc_counter::start();
    for (int i = 0; i < 60; ++i) {
        system.onPhase(engine::FramePhase::Animation);
    }
    EXPECT_EQ(alloc_counter::stop(), 0);
    EXPECT_NE(bone("Head").rotation(), before);
}
