/*
 * Runs tweens in steps of a tenth of a second and checks at chosen moments what they have written,
 * how often they completed and whether they are still active or playing. Value tweens write
 * through a callback into a local or a Probe, transform tweens write to scene objects, and the
 * Tween handle pauses, plays, kills or queries a running one. The callbacks capture their targets
 * by reference, so the table tests kill a row's tween before that row's variables go out of scope.
 */
#include <optional>

#include "engine/core/loop/Time.h"
#include "engine/core/objects/Rotation.h"
#include "support/TweenFixture.h"

using engine::Ease;
using engine::LoopType;
using engine::Tween;

namespace {

// A value tween from 0 to 1 over one second that records what it writes.
struct Probe {
    // Outside the range 0 to 1, so a probe that was never written to can't pass for one holding
    // the start value.
    float value = -1.0f;
    int completions = 0;
};

Tween probeTween(engine::Tweens& tw, Probe& p, float duration = 1.0f) {
    return tw.value(0.0f, 1.0f, duration, [&p](float v) { p.value = v; }).onComplete([&p] {
        ++p.completions;
    });
}

} // namespace

TEST_F(TweenTest, TransformTweensFinishExactlyOnTheirTargetsAfterTheirDuration) {
    engine::SceneObject* parent = rt.createObject("parent");
    parent->transform().setPosition({10.0f, 0.0f, 0.0f});
    // With false, tr keeps its local place at the origin under the new parent and so starts at
    // (10, 0, 0) in the world.
    tr.setParent(&parent->transform(), false);
    engine::Transform& local = rt.createObject("local")->transform();
    engine::Transform& scaled = rt.createObject("scaled")->transform();
    engine::Transform& turned = rt.createObject("turned")->transform();
    int completions = 0;
    auto count = [&completions] { ++completions; };
    const glm::vec3 goal(1.0f, 2.0f, 3.0f);

    tw.moveTo(tr, goal, 1.0f).setEase(Ease::Linear).onComplete(count);
    tw.moveLocalTo(local, goal, 1.0f).onComplete(count);
    tw.scaleTo(scaled, goal, 1.0f).onComplete(count);
    tw.rotateLocalTo(turned, {0.0f, 90.0f, 30.0f}, 1.0f).onComplete(count);
    steps(5);
    // Halfway between (10, 0, 0) and (1, 2, 3) is (5.5, 1, 1.5); a tween that started from the
    // local origin would be at (0.5, 1, 1.5).
    expectNear(tr.position(), (glm::vec3(10.0f, 0.0f, 0.0f) + goal) * 0.5f); // from where it was in the world
    steps(4);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tw.activeCount(), 4u);

    steps(1);
    EXPECT_EQ(completions, 4);
    EXPECT_EQ(tw.activeCount(), 0u);
    expectNear(tr.position(), goal);
    expectNear(tr.localPosition(), goal - glm::vec3(10.0f, 0.0f, 0.0f));
    // Exact equality: the last step has to write the target itself, not an interpolated value
    // close to it. The parented transform above gets a tolerance because its position passes
    // through the parent.
    EXPECT_EQ(local.localPosition(), goal);
    EXPECT_EQ(scaled.localScale(), goal);
    EXPECT_LT(engine::Rotation::angle(turned.localRotation(), engine::Rotation::fromEuler({0, 90, 30})),
              0.01f);

    // Finished tweens must neither report completion a second time nor go on writing.
    steps(5);
    EXPECT_EQ(completions, 4);
    EXPECT_EQ(local.localPosition(), goal);
}

TEST_F(TweenTest, EaseShapesProgressAndOutQuadIsTheDefault) {
    struct Case {
        std::optional<Ease> ease; // none: the default
        float atHalf;
    };
    // Columns: ease set on the tween, value of a 0 -> 10 tween halfway through.
    const Case cases[] = {
        {std::nullopt, 7.5f},        {Ease::Linear, 5.0f},     {Ease::InQuad, 2.5f},
        {Ease::OutBack, 10.876975f}, {Ease::InOutCubic, 5.0f}, {Ease::OutBounce, 7.65625f},
    };
    for (const Case& c : cases) {
        float value = -1.0f;
        Tween t = tw.value(0.0f, 10.0f, 1.0f, [&value](float v) { value = v; });
        // The first row leaves the ease untouched and expects 10 * (1 - 0.5 * 0.5) = 7.5, the
        // out-quad value. OutBack is past the target at this point, hence its 10.87.
        if (c.ease) {
            t.setEase(*c.ease);
        }
        steps(5);
        EXPECT_NEAR(value, c.atHalf, 1e-4f) << c.atHalf;
        // The tween is only half done and its callback refers to this iteration's value, so it
        // must end here.
        t.kill();
    }
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndEndOnTheLastCycle) {
    struct Case {
        // -1 keeps cycling, still active after eleven full cycles; 0 plays one cycle, as the last
        // row shows.
        int loops;
        LoopType type;
        int tenths; // time stepped, in tenths of a second
        // Yoyo runs odd cycles backwards, counting from zero: at 11.7 s cycle 11 is 0.7 through,
        // giving 1 - 0.7 = 0.3, while at 10.4 s cycle 10 runs forwards and gives 0.4.
        float value;
        bool active;
        // Completion belongs to the whole tween, not to a cycle: three loops report 0 after 1.2 s
        // and 1 after 3 s.
        int completions;
    };
    // Columns: loop count, loop type, time, value, still active, completions so far. Linear, one second.
    const Case cases[] = {
        {3, LoopType::Restart, 12, 0.2f, true, 0},  {3, LoopType::Restart, 30, 1.0f, false, 1},
        {2, LoopType::Yoyo, 12, 0.8f, true, 0},     {2, LoopType::Yoyo, 20, 0.0f, false, 1},
        {3, LoopType::Yoyo, 30, 1.0f, false, 1},    {-1, LoopType::Restart, 103, 0.3f, true, 0},
        {-1, LoopType::Yoyo, 104, 0.4f, true, 0},   {-1, LoopType::Yoyo, 117, 0.3f, true, 0},
        {0, LoopType::Restart, 10, 1.0f, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.loops << (c.type == LoopType::Yoyo ? " yoyo " : " restart ") << c.tenths);
        Probe p;
        Tween t = probeTween(tw, p).setEase(Ease::Linear).setLoops(c.loops, c.type);
        steps(c.tenths);
        EXPECT_NEAR(p.value, c.value, 1e-3f);
        EXPECT_EQ(t.isActive(), c.active);
        EXPECT_EQ(p.completions, c.completions);
        t.kill();
    }
}

TEST_F(TweenTest, DelayHoldsTheTweenAndStartValuesAreReadWhenItStarts) {
    Tween t = tw.moveLocalTo(tr, {10.0f, 0.0f, 0.0f}, 1.0f).setEase(Ease::Linear).setDelay(0.45f);
    steps(3);
    EXPECT_TRUE(t.isActive());
    EXPECT_FALSE(t.isPlaying());
    EXPECT_EQ(tr.localPosition(), glm::vec3(0.0f));

    tr.setLocalPosition({4.0f, 0.0f, 0.0f}); // moved while the tween waits
    steps(2);                                // the 0.05 s past the delay already count
    EXPECT_TRUE(t.isPlaying());
    // The start is read as 4, not 0, and 0.05 s of the second has passed: 4 + 6 * 0.05 = 4.3. Five
    // steps later it is 4 + 6 * 0.55 = 7.3.
    expectNear(tr.localPosition(), {4.3f, 0.0f, 0.0f});
    steps(5);
    expectNear(tr.localPosition(), {7.3f, 0.0f, 0.0f});
    steps(5);
    EXPECT_EQ(tr.localPosition(), glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, TimeScaleSlowsTweensUnlessTheyIgnoreIt) {
    Probe scaled;
    Probe unscaled;
    probeTween(tw, scaled).setEase(Ease::Linear);
    // setUpdate(true) puts the tween on unscaled time; the last argument of the second delayedCall
    // below does the same for a call.
    probeTween(tw, unscaled).setEase(Ease::Linear).setUpdate(true);
    int scaledCalls = 0;
    int unscaledCalls = 0;
    tw.delayedCall(0.5f, [&scaledCalls] { ++scaledCalls; });
    tw.delayedCall(
        0.5f, [&unscaledCalls] { ++unscaledCalls; }, true);

    rt.time().setTimeScale(0.5f);
    steps(5);
    EXPECT_NEAR(scaled.value, 0.25f, 1e-4f);
    EXPECT_NEAR(unscaled.value, 0.5f, 1e-4f);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(unscaledCalls, 1);

    // Ten steps at half speed make 0.5 s of scaled time, just enough for the scaled call, while
    // the unscaled tween has had its full second.
    steps(5);
    EXPECT_NEAR(scaled.value, 0.5f, 1e-4f);
    EXPECT_EQ(unscaled.completions, 1);
    EXPECT_EQ(scaledCalls, 1);

    // At scale zero scaled tweens stand still without being finished or dropped.
    rt.time().setTimeScale(0.0f);
    steps(5);
    EXPECT_NEAR(scaled.value, 0.5f, 1e-4f);
    EXPECT_EQ(scaledCalls, 1);
    EXPECT_EQ(unscaledCalls, 1);
}

TEST_F(TweenTest, DelayedCallRunsOnceWhenItsTimeHasPassed) {
    int calls = 0;
    Tween t = tw.delayedCall(0.5f, [&calls] { ++calls; });
    steps(4);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(t.isActive());
    steps(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t.isActive());
    steps(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, PausedTweenHoldsItsPlaceUntilPlayed) {
    Probe p;
    Tween t = probeTween(tw, p).setEase(Ease::Linear);
    steps(3);
    t.pause();
    steps(5);
    EXPECT_NEAR(p.value, 0.3f, 1e-4f);
    EXPECT_TRUE(t.isActive());
    EXPECT_FALSE(t.isPlaying());
    t.play();
    // The five paused steps are not caught up: 0.3 + 0.2 = 0.5, where a tween that kept counting
    // would have ended.
    steps(2);
    EXPECT_NEAR(p.value, 0.5f, 1e-4f);
    EXPECT_TRUE(t.isPlaying());
}
