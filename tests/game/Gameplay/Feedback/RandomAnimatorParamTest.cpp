#include "game/Gameplay/Feedback/RandomAnimatorParam.h"

#include <set>

#include <gtest/gtest.h>

#include "support/AnimFixture.h"

namespace {

using Gameplay::RandomAnimatorParam;

// Idle and Walk, back and forth on the "Jump" trigger with no fade. One behaviour belongs to Walk and
// draws "Random" in [2, 3]; another belongs to every state and draws "Any" in [-1, -0.5].
class RandomAnimatorParamTest : public AnimTest {
protected:
    RandomAnimatorParamTest() {
        controller->parameters.push_back(param("Random", Type::Float, 7.0f));
        controller->parameters.push_back(param("Any", Type::Float, 7.0f));
        controller->transitions = {transition("Idle", "Walk", {condition("Jump", Mode::Trigger)}),
                                   transition("Walk", "Idle", {condition("Jump", Mode::Trigger)})};
        start();
        walk = rig->addComponent<RandomAnimatorParam>();
        walk->state = "Walk";
        walk->min = 2.0f;
        walk->max = 3.0f;
        any = rig->addComponent<RandomAnimatorParam>();
        any->paramName = "Any";
        any->min = -1.0f;
        any->max = -0.5f;
    }
    RandomAnimatorParam* walk = nullptr;
    RandomAnimatorParam* any = nullptr;
};

// Entering Idle leaves "Random" alone; every entry of Walk draws it anew within its range; the
// behaviour of every state draws on each entry.
TEST_F(RandomAnimatorParamTest, DrawsOnEnteringItsStateOnly) {
    steps(1);
    ASSERT_EQ(animator->currentState(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetFloat("Random"), 7.0f);
    EXPECT_GE(animator->GetFloat("Any"), -1.0f);
    EXPECT_LE(animator->GetFloat("Any"), -0.5f);

    std::set<float> drawn;
    for (int i = 0; i < 10; ++i) {
        animator->SetFloat("Any", 7.0f);
        animator->SetTrigger("Jump");
        steps(1);
        ASSERT_EQ(animator->currentState(), "Walk");
        const float value = animator->GetFloat("Random");
        EXPECT_GE(value, 2.0f);
        EXPECT_LE(value, 3.0f);
        drawn.insert(value);
        EXPECT_LE(animator->GetFloat("Any"), -0.5f);

        animator->SetFloat("Random", 7.0f);
        animator->SetTrigger("Jump");
        steps(1);
        ASSERT_EQ(animator->currentState(), "Idle");
        EXPECT_FLOAT_EQ(animator->GetFloat("Random"), 7.0f) << "Idle does not draw it";
        EXPECT_GE(animator->GetFloat("Any"), -1.0f);
    }
    EXPECT_GT(drawn.size(), 5u) << "a fresh draw on every entry";
}

} // namespace
