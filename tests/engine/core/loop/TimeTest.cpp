#include "engine/core/loop/Time.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "support/CoreFixture.h"

namespace {

using ::testing::ElementsAre;

TEST(Time, FixedStepsFollowScaledTime) {
    struct Case {
        double realDelta;
        int frames;
        float scale;
        int fixedSteps;
        double time; // scaled, at the end
    };
    const Case cases[] = {
        {1.0 / 60.0, 60, 1.0f, 50, 1.0},
        {0.02, 10, 1.0f, 10, 0.2},
        {0.05, 4, 1.0f, 10, 0.2},
        {0.1, 10, 0.5f, 25, 0.5},
        {0.1, 10, 0.0f, 0, 0.0},
        {0.5, 3, 1.0f, 24, 1.0},   // each frame advances at most 1/3 s, and runs at most 8 of its 16 steps
        {2.0, 3, 0.1f, 24, 0.6},   // 0.2 s of game time a frame: 10 due, 8 run
        {0.16, 2, 1.0f, 16, 0.32}, // exactly 8 due: all run
    };
    for (const Case& c : cases) {
        engine::Time t;
        t.setTimeScale(c.scale);
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) {
            t.beginFrame(c.realDelta);
            while (t.nextFixedStep()) {
                ++steps;
            }
        }
        EXPECT_EQ(steps, c.fixedSteps) << c.realDelta << " x" << c.scale;
        EXPECT_EQ(t.frameCount(), c.frames);
        EXPECT_NEAR(t.timeAsDouble(), c.time, 1e-6); // the scale is a float
        EXPECT_NEAR(t.unscaledTimeAsDouble(), c.realDelta * c.frames, 1e-9);
        // Dropped steps are gone from the fixed clock too: it stays within a step of game time.
        EXPECT_NEAR(t.fixedTime(), (steps + t.fixedStepsDropped()) * engine::Time::fixedDelta, 1e-9);
        EXPECT_LT(t.timeAsDouble() - t.fixedTime(), engine::Time::fixedDelta + 1e-9);
    }
}

TEST(Time, DeltasAndScale) {
    engine::Time t;
    t.setTimeScale(0.5f);
    t.beginFrame(0.1);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(t.fixedDeltaTime(), 0.02f);
    t.setTimeScale(1.0f);
    t.beginFrame(1.0);
    EXPECT_FLOAT_EQ(t.deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 1.0f);
    t.setTimeScale(-2.0f);
    EXPECT_EQ(t.timeScale(), 0.0f);
    t.beginFrame(-1.0);
    EXPECT_EQ(t.unscaledDeltaTime(), 0.0f);
    EXPECT_EQ(t.frameCount(), 3);
}

TEST(Time, TargetFrameRateIsARequestOnly) {
    engine::Time t;
    EXPECT_EQ(t.targetFrameRate(), 0); // the display's pace until someone asks
    t.setTargetFrameRate(30);
    EXPECT_EQ(t.targetFrameRate(), 30);
    t.beginFrame(0.1); // the requested rate does not change what a frame advances
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.1f);
    for (int below : {0, -1}) {
        t.setTargetFrameRate(below);
        EXPECT_EQ(t.targetFrameRate(), 0) << below;
    }
}

TEST(Time, InterpolationFactorIsTheFrameTimePastTheLastFixedStep) {
    struct Case {
        double realDelta;
        int frames;
        float scale;
        float factor; // after the last frame's fixed steps
    };
    // Columns: real frame delta, frames, time scale, expected factor.
    const Case cases[] = {
        {0.01, 1, 1.0f, 0.5f},           // half-way to the first step
        {0.03, 1, 1.0f, 0.5f},           // one step taken, half of the next
        {0.02, 7, 1.0f, 0.0f},           // frames on the steps
        {1.0 / 60.0, 2, 1.0f, 2.0f / 3}, // 1/30 s: one step at 0.02, then 0.0133 of the next
        {0.05, 1, 0.2f, 0.5f},           // scaled time: 0.01 s of game time
        {0.1, 3, 0.0f, 0.0f},            // paused: no time, no progress between steps
    };
    for (const Case& c : cases) {
        engine::Time t;
        t.setTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i) {
            t.beginFrame(c.realDelta);
            while (t.nextFixedStep()) {
            }
        }
        EXPECT_NEAR(t.fixedStepInterpolation(), c.factor, 1e-5f) << c.realDelta << " x" << c.frames;
    }

    // Before the frame's steps have run the time can be several steps ahead: the factor stays at 1.
    engine::Time t;
    t.beginFrame(0.07);
    EXPECT_EQ(t.fixedStepInterpolation(), 1.0f);
    ASSERT_TRUE(t.nextFixedStep());
    ASSERT_TRUE(t.nextFixedStep());
    ASSERT_TRUE(t.nextFixedStep());
    EXPECT_NEAR(t.fixedStepInterpolation(), 0.5f, 1e-5f);
}

class CoreStepCounter : public engine::Component {
    ENGINE_TYPE_INLINE(CoreStepCounter, engine::Component)

public:
    void OnPhysicsStep() override { ++stepsThisFrame; }
    void OnUpdate() override {
        perFrame.push_back(stepsThisFrame);
        stepsThisFrame = 0;
        factors.push_back(runtime().time().fixedStepInterpolation());
    }
    int stepsThisFrame = 0;
    std::vector<int> perFrame;
    std::vector<float> factors; // the interpolation factor each OnUpdate saw
};

using RuntimeTime = coretest::RuntimeTest;

TEST_F(RuntimeTime, FramesRunTheFixedStepsDueBeforeTheUpdates) {
    auto* counter = rt().createObject("Counter")->addComponent<CoreStepCounter>();
    rt().runFrames(60); // 1/60 s each by default
    EXPECT_EQ(rt().time().frameCount(), 60);
    ASSERT_EQ(counter->perFrame.size(), 60u);
    int total = 0;
    for (int n : counter->perFrame) {
        EXPECT_LE(n, 1);
        total += n;
    }
    EXPECT_EQ(total, 50);
    // Updates see the factor of their own frame: 1/60 s frames against 1/50 s steps.
    ASSERT_GE(counter->factors.size(), 3u);
    EXPECT_NEAR(counter->factors[0], 5.0f / 6, 1e-4f);
    EXPECT_NEAR(counter->factors[1], 4.0f / 6, 1e-4f);
    EXPECT_NEAR(counter->factors[2], 3.0f / 6, 1e-4f);

    counter->perFrame.clear();
    for (int i = 0; i < 4; ++i) {
        rt().step(0.05);
    }
    EXPECT_THAT(counter->perFrame, ElementsAre(2, 3, 2, 3));
}

// A slow frame runs 8 steps and drops the rest: the frames after it run only their own, game time is
// not cut, and the log says so once per run.
TEST_F(RuntimeTime, ASlowFrameRunsAtMostEightFixedStepsAndDropsTheRest) {
    auto* counter = rt().createObject("Counter")->addComponent<CoreStepCounter>();
    rt().step(0.02);
    rt().step(0.3); // 15 steps due
    rt().step(0.02);
    rt().step(0.3);
    rt().step(1.0); // cut to 1/3 s of game time: 16 due
    rt().step(0.04);
    EXPECT_THAT(counter->perFrame, ElementsAre(1, 8, 1, 8, 8, 2));
    EXPECT_NEAR(rt().time().timeAsDouble(), 0.02 + 0.3 + 0.02 + 0.3 + 1.0 / 3.0 + 0.04, 1e-9)
        << "game time itself is unchanged";
    EXPECT_EQ(rt().time().fixedStepsDropped(), 7 + 7 + 8);
    EXPECT_EQ(log.count(engine::LogLevel::Info), 1u) << ::testing::PrintToString(log.texts());
    EXPECT_TRUE(
        log.contains("Time: a slow frame was due 15 fixed steps; ran 8 and dropped the rest (logged once)"));

    // Logged once per run: the next runtime tells again.
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>();
    log.clear();
    rt().step(0.2);
    EXPECT_TRUE(log.contains("was due 10 fixed steps")) << ::testing::PrintToString(log.texts());
}

TEST(RuntimeSettings, FrameDeltaIsTheDefaultStep) {
    engine::Runtime runtime(engine::Runtime::Settings{.frameDelta = 0.05, .seed = 1});
    runtime.runFrames(20);
    EXPECT_NEAR(runtime.time().timeAsDouble(), 1.0, 1e-9);
    EXPECT_NEAR(runtime.time().fixedTime(), 1.0, 1e-9);
    EXPECT_TRUE(runtime.settings().headless); // tests never reach real devices unless they ask
}

} // namespace
