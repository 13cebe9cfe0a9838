/*
 * Checks the animator's state machine by stepping it frame by frame and reading back its current
 * state, the events it reports and the x of one bone. The fixture tests edit the shared controller
 * first, then call start() for an animator, set parameters, run steps() and compare. Their numbers
 * rest on frames of 0.1 s and on clips that are told apart by x: Idle stays at 0, Walk moves 1 per
 * second, Run 4 per second, and Far stands at 10. The blend weight test needs no rig and calls the
 * static function directly.
 */
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimatorStateListener.h"
#include "engine/core/base/Log.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "support/AnimFixture.h"

namespace {

// Writes down the state changes the animator on its object reports.
class StateLog : public engine::Component, public engine::AnimatorStateListener {
    ENGINE_TYPE_INLINE(StateLog, engine::Component)

public:
    // Each entry also holds the state the animator named as current during the call, so a
    // comparison pins down both the order of the calls and the moment the current state changes.
    std::vector<std::string> events;
    void OnStateEnter(engine::Animator& animator, uint32_t stateHash) override {
        note("enter", animator, stateHash);
    }
    void OnStateExit(engine::Animator& animator, uint32_t stateHash) override {
        note("exit", animator, stateHash);
    }
    static void describe(engine::TypeBuilder<StateLog>&) {}

private:
    // The callbacks carry only a hash, so the name is found by hashing each candidate. A state
    // whose name is not in this list leaves no entry: add it here before expecting its events.
    void note(const char* what, engine::Animator& animator, uint32_t stateHash) {
        for (const char* name : {"Idle", "Walk", "Run", "Jump", "Far"}) {
            if (engine::Animator::hash(name) == stateHash) {
                events.push_back(std::string(what) + " " + name + " (current " + animator.currentState() +
                                 ")");
            }
        }
    }
};

} // namespace

TEST_F(AnimTest, TransitionsFireOnTheirConditions) {
    struct Case {
        const char* name;
        std::string from;
        Transition transition;
        std::function<void(engine::Animator&)> act;
        // Cases that should fire on a condition get one frame, which proves they fire at the first
        // check; cases that should stay get several, so that a late change would show.
        int frames;
        const char* expected;
    };
    auto withExit = [](Transition t, float exitTime) {
        t.hasExitTime = true;
        t.exitTime = exitTime;
        return t;
    };
    // The case using this starts in Run with an empty source name, so only the flag can make the
    // transition apply.
    auto any = [](Transition t) {
        t.anyState = true;
        return t;
    };
    // Calling an empty std::function throws, so cases without an action still need something to
    // call.
    const auto nothing = [](engine::Animator&) {};
    // Cases that do nothing rely on the fixture's starting values: onGround is true and speed is
    // below 0.1. For exit times a frame is a tenth of a loop: 4 frames give 0.4, short of 0.5, and
    // 6 give 0.6. After 14 frames the time is 1.4, so an exit time of 1.5 must not fire, although
    // half of the first loop has long passed.
    const Case cases[] = {
        {"bool false", "Idle", transition("Idle", "Walk", {condition("onGround", Mode::False)}),
         [](engine::Animator& a) { a.SetBool("onGround", false); }, 1, "Walk"},
        {"bool still true", "Idle", transition("Idle", "Walk", {condition("onGround", Mode::False)}), nothing,
         3, "Idle"},
        {"bool true", "Idle", transition("Idle", "Walk", {condition("onGround", Mode::True)}), nothing, 1,
         "Walk"},
        {"float greater", "Idle", transition("Idle", "Run", {condition("speed", Mode::Greater, 0.5f)}),
         [](engine::Animator& a) { a.SetFloat(engine::Animator::hash("speed"), 0.6f); }, 1, "Run"},
        {"float equal is not greater", "Idle",
         transition("Idle", "Run", {condition("speed", Mode::Greater, 0.5f)}),
         [](engine::Animator& a) { a.SetFloat("speed", 0.5f); }, 2, "Idle"},
        {"float less", "Idle", transition("Idle", "Walk", {condition("speed", Mode::Less, 0.1f)}), nothing, 1,
         "Walk"},
        {"all conditions", "Idle",
         transition("Idle", "Run",
                    {condition("speed", Mode::Greater, 0.5f), condition("onGround", Mode::False)}),
         [](engine::Animator& a) { a.SetFloat("speed", 1.0f); }, 2, "Idle"},
        {"trigger", "Idle", transition("Idle", "Jump", {condition("Jump", Mode::Trigger)}),
         [](engine::Animator& a) { a.SetTrigger("Jump"); }, 1, "Jump"},
        {"trigger reset", "Idle", transition("Idle", "Jump", {condition("Jump", Mode::Trigger)}),
         [](engine::Animator& a) {
             // Both calls come before the next frame, so no transition check ever sees the trigger
             // set.
             a.SetTrigger("Jump");
             a.ResetTrigger("Jump");
         },
         2, "Idle"},
        {"before exit time", "Idle", withExit(transition("Idle", "Walk"), 0.5f), nothing, 4, "Idle"},
        {"at exit time", "Idle", withExit(transition("Idle", "Walk"), 0.5f), nothing, 6, "Walk"},
        {"exit time in a later loop", "Idle", withExit(transition("Idle", "Walk"), 1.5f), nothing, 14,
         "Idle"},
        {"any state", "Run", any(transition("", "Jump", {condition("Jump", Mode::Trigger)})),
         [](engine::Animator& a) { a.SetTrigger("Jump"); }, 1, "Jump"},
        {"other state's transition", "Run", transition("Idle", "Walk"), nothing, 2, "Run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's animator has to go before start() makes the next one. The
        // zero-length step runs the runtime once without letting animation time pass.
        if (animator) {
            rt.destroyImmediate(animator);
            rt.step(0.0);
        }
        controller->defaultState = c.from;
        controller->transitions = {c.transition};
        engine::Animator& a = start();
        c.act(a);
        steps(c.frames);
        EXPECT_EQ(a.currentState(), c.expected);
    }
}

TEST_F(AnimTest, ATriggerIsConsumedByTheTransitionItFires) {
    // Both transitions wait for the same trigger. Were it not cleared on firing, the five frames
    // below would carry the animator through Walk to Run.
    controller->transitions = {transition("Idle", "Walk", {condition("Jump", Mode::Trigger)}),
                               transition("Walk", "Run", {condition("Jump", Mode::Trigger)})};
    engine::Animator& a = start();
    a.SetTrigger("Jump");
    steps(5);
    EXPECT_EQ(a.currentState(), "Walk");
    EXPECT_FALSE(a.GetTrigger("Jump"));
    a.SetTrigger("Jump");
    steps(1);
    EXPECT_EQ(a.currentState(), "Run");
    // No transition from Run tests it: it stays set until one does.
    a.SetTrigger("Jump");
    steps(3);
    EXPECT_TRUE(a.GetTrigger("Jump"));
}

TEST_F(AnimTest, CrossFadeBlendsTheTwoPosesOverItsDuration) {
    Transition t = transition("Idle", "Far", {condition("Jump", Mode::Trigger)});
    t.duration = 0.4f;
    controller->transitions = {t};
    engine::Animator& a = start();
    a.SetTrigger("Jump");
    steps(1); // fires; the fade starts at the old pose
    EXPECT_TRUE(a.inTransition());
    EXPECT_NEAR(hipX(), 0.0f, 1e-4f);
    // Two frames are 0.2 s of the 0.4 s fade, so the weight is 0.5 and x is halfway from Idle's 0
    // to Far's 10. The current state is already the target while the fade runs.
    steps(2);
    EXPECT_EQ(a.currentState(), "Far");
    EXPECT_NEAR(a.transitionWeight(), 0.5f, 1e-4f);
    EXPECT_NEAR(hipX(), 5.0f, 1e-3f);
    steps(2);
    EXPECT_FALSE(a.inTransition());
    EXPECT_NEAR(hipX(), 10.0f, 1e-4f);
}

// A value that is not finite blends as 0 does, and no input (thresholds out of order or not numbers
// included, which a built controller refuses) reaches outside the lists: the sanitizer build holds that.
TEST(AnimatorBlend, WeightsShareBetweenTheThresholdsAround) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The gaps differ (1 and 2), so dividing by the wrong one shows: 2.5 lies 1.5 into the gap of
    // 2, giving 0.75 to the last point and 0.25 to the middle one.
    const std::vector<float> three = {0.0f, 1.0f, 3.0f};
    // Zero lies midway here, so a non-finite value must give equal shares. With the list above, 0
    // is the first threshold and could not be told from clamping to the lowest point.
    const std::vector<float> around = {-2.0f, 2.0f};
    struct Case {
        const std::vector<float>* thresholds;
        float value;
        std::vector<float> weights;
    };
    const Case cases[] = {
        {&three, -1.0f, {1, 0, 0}},    {&three, 0.0f, {1, 0, 0}},         {&three, 0.5f, {0.5f, 0.5f, 0}},
        {&three, 1.0f, {0, 1, 0}},     {&three, 2.5f, {0, 0.25f, 0.75f}}, {&three, 3.0f, {0, 0, 1}},
        {&three, 7.0f, {0, 0, 1}},     {&three, nan, {1, 0, 0}},          {&three, inf, {1, 0, 0}},
        {&three, -inf, {1, 0, 0}},     {&around, nan, {0.5f, 0.5f}},      {&around, inf, {0.5f, 0.5f}},
        {&around, -inf, {0.5f, 0.5f}},
    };
    // Reused across calls of different sizes, so each call must resize it and leave nothing of the
    // previous result.
    std::vector<float> weights;
    for (const Case& c : cases) {
        engine::Animator::blendWeights(*c.thresholds, c.value, weights);
        // Stops the test on a mismatch, since the loop below indexes both lists by one size.
        ASSERT_EQ(weights.size(), c.weights.size());
        for (size_t i = 0; i < weights.size(); ++i) {
            EXPECT_NEAR(weights[i], c.weights[i], 1e-5f) << "value " << c.value << " point " << i;
        }
    }
    // Out of order, partly or wholly not a number, and two equal thresholds with no gap between
    // them. No exact shares are expected, only one weight per threshold, each within 0 to 1,
    // adding up to 1.
    const std::vector<float> unordered[] = {{3.0f, 1.0f, 2.0f}, {0.0f, nan, 1.0f}, {nan, nan}, {0.0f, 0.0f}};
    for (const auto& thresholds : unordered) {
        for (const float value : {-1.0f, 0.5f, 1.5f, 2.5f, nan}) {
            engine::Animator::blendWeights(thresholds, value, weights);
            ASSERT_EQ(weights.size(), thresholds.size());
            float sum = 0.0f;
            for (const float w : weights) {
                // Both comparisons are false for a weight that is not a number, so that fails here
                // too.
                EXPECT_TRUE(w >= 0.0f && w <= 1.0f) << w;
                sum += w;
            }
            EXPECT_NEAR(sum, 1.0f, 1e-5f) << "value " << value;
        }
    }
}

TEST_F(AnimTest, ABlendStateMixesItsClipsByTheParameter) {
    State move;
    move.name = "Move";
    move.blendParameter = "speed";
    move.blend.resize(2);
    move.blend[0].clip = "Walk";
    move.blend[0].threshold = 0.0f;
    move.blend[1].clip = "Run";
    move.blend[1].threshold = 1.0f;
    controller->states.push_back(move);
    controller->defaultState = "Move";
    engine::Animator& a = start();
    // speed, x at 0.5 s; a speed that is no number (a broken physics step) plays as 0 would
    const float cases[][2] = {
        {0.0f, 0.5f}, {0.5f, 1.25f}, {1.0f, 2.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.5f}};
    // Each case runs ten frames, one whole 1 s loop, so all are measured at the same clip time. At
    // 0.5 s Walk is at 0.5 and Run at 2, and a speed of 0.5 gives their mean, 1.25.
    for (const auto& c : cases) {
        a.SetFloat("speed", c[0]);
        steps(5);
        EXPECT_NEAR(hipX(), c[1], 1e-3f) << "speed " << c[0];
        steps(5); // back to the start of the loop
    }
}

TEST_F(AnimTest, StateListenersHearExitThenEnterInOrder) {
    controller->transitions = {transition("Idle", "Walk", {condition("Jump", Mode::Trigger)}),
                               transition("Walk", "Idle", {condition("speed", Mode::Greater, 1.0f)})};
    // Added before start() so that it also hears the default state being entered.
    auto* log = rig->addComponent<StateLog>();
    engine::Animator& a = start();
    steps(1);
    a.SetTrigger("Jump");
    steps(2);
    a.SetFloat("speed", 2.0f);
    steps(1);
    // On exit the old state is still current; on enter the new one already is.
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter Idle (current Idle)", "exit Idle (current Idle)",
                                                     "enter Walk (current Walk)", "exit Walk (current Walk)",
                                                     "enter Idle (current Idle)"}));
}

TEST_F(AnimTest, ADisabledAnimatorDoesNotAdvance) {
    controller->defaultState = "Run";
    engine::Animator& a = start();
    steps(2);
    const float x = hipX();
    const float t = a.normalizedTime();
    a.setEnabled(false);
    // Moves the bone by hand, so that any pose written while disabled would overwrite the -1.
    hip->transform().setLocalPosition({-1.0f, 0.0f, 0.0f});
    steps(3);
    EXPECT_EQ(a.normalizedTime(), t);
    EXPECT_EQ(hipX(), -1.0f);
    a.setEnabled(true);
    steps(1);
    // One frame of Run adds 0.4: time goes on from where it stopped. Catching up on the three
    // disabled frames would add 1.6.
    EXPECT_NEAR(hipX(), x + 0.4f, 1e-4f);
    EXPECT_EQ(system.animatorCount(), 1u);
}

TEST_F(AnimTest, AControllerNamingAClipTheModelLacksIsRefusedAndLeavesTheBones) {
    // Must exist before start(), or an error logged while the animator starts could be missed.
    engine::LogCapture log;
    controller->states[1].clip = "Crawl";
    controller->defaultState = "Walk";
    // A position no clip put there, so a bone the refused controller touched would show.
    hip->transform().setLocalPosition({3.0f, 0.0f, 0.0f});
    engine::Animator& a = start();
    steps(3);
    EXPECT_TRUE(
        log.contains("Animator: 'Rig': controller data/Controller.json: field 'states': element 1: 'Walk': "
                     "clip 'Crawl' is not in 'Rig.glb'"))
        << testing::PrintToString(log.texts());
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u); // once, not every frame
    EXPECT_EQ(a.currentState(), "");
    EXPECT_EQ(hipX(), 3.0f);
}

// A transition from any state interrupts a fade: the new fade starts from the pose blended at that moment
// and fades it out over its own duration. Other transitions wait for the fade to end.
TEST_F(AnimTest, ATransitionFromAnyStateInterruptsACrossFadeFromTheBlendedPose) {
    Transition toFar = transition("Idle", "Far", {condition("onGround", Mode::False)});
    toFar.duration = 0.4f;
    Transition back = transition("Far", "Idle"); // no conditions: due at once, but not during a fade
    back.duration = 0.1f;
    Transition toWalk = transition("", "Walk", {condition("Jump", Mode::Trigger)});
    toWalk.anyState = true;
    toWalk.duration = 0.2f;
    controller->transitions = {toFar, back, toWalk};
    auto* log = rig->addComponent<StateLog>();
    engine::Animator& a = start();
    a.SetBool("onGround", false);
    steps(3); // fires, then two tenths into the fade: x = 5
    EXPECT_NEAR(hipX(), 5.0f, 1e-3f);
    EXPECT_EQ(a.currentState(), "Far");
    a.SetBool("onGround", true);
    a.SetTrigger("Jump");
    // The interrupting frame begins the new fade at weight 0, so the bone still shows the old
    // blend in full while the current state is already Walk.
    steps(1); // three tenths in (x would be 7.5): interrupted there
    EXPECT_EQ(a.currentState(), "Walk");
    EXPECT_TRUE(a.inTransition());
    EXPECT_NEAR(hipX(), 7.5f, 1e-3f);
    steps(1); // halfway from the held 7.5 to Walk's 0.1
    EXPECT_NEAR(hipX(), 0.5f * 7.5f + 0.5f * 0.1f, 1e-3f);
    // The second frame completes the 0.2 s fade, leaving Walk alone at 0.2 s, where x is 0.2.
    steps(1);
    EXPECT_FALSE(a.inTransition());
    EXPECT_NEAR(hipX(), 0.2f, 1e-3f);
    // Far is followed by Walk with no Idle between, which shows that the transition due from Far
    // did wait.
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter Idle (current Idle)", "exit Idle (current Idle)",
                                                     "enter Far (current Far)", "exit Far (current Far)",
                                                     "enter Walk (current Walk)"}));
}
