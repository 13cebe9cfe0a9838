/*
 * Checks when a tween ends and what its handle may do afterwards: kill with and without
 * completion, killAll on a target, destroyed targets, reused storage, a handle that outlives its
 * runtime, and callbacks that start, replace or kill tweens or throw. The tests advance time with
 * steps(), each step being a tenth of a second, then compare handles, callback counters and
 * written values. The order in which tweens are created matters in several of them.
 */
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/base/Log.h"
#include "support/TweenFixture.h"

using engine::Ease;
using engine::LoopType;
using engine::Tween;

TEST_F(TweenTest, KillStopsInPlaceAndKillWithCompleteJumpsToTheEnd) {
    struct Case {
        bool complete;
        float delay;
        int loops;
        float x;
        int completions;
    };
    // Columns: kill(complete), start delay, yoyo cycles, x after the kill, completions.
    // The tween moves x from 0 to 10 over a second; the kill comes 0.3 s after creation.
    const Case cases[] = {
        {false, 0.0f, 1, 3.0f, 0}, {true, 0.0f, 1, 10.0f, 1}, {false, 1.0f, 1, 0.0f, 0},
        {true, 1.0f, 1, 10.0f, 1}, {true, 0.0f, 2, 0.0f, 1},  {true, 0.0f, -1, 10.0f, 1},
    };
    // After three linear steps x is 3, or still 0 when a delay of one second is running.
    // Completing skips the rest of the delay and goes to the end of the last cycle: 10 for one
    // cycle, but 0 for two yoyo cycles, as the second runs back to the start. Endless loops have
    // no last cycle and finish at 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.complete << " delay " << c.delay << " loops " << c.loops);
        tr.setLocalPosition({0.0f, 0.0f, 0.0f});
        int completions = 0;
        Tween t = tw.moveLocalTo(tr, {10.0f, 0.0f, 0.0f}, 1.0f)
                      .setEase(Ease::Linear)
                      .setDelay(c.delay)
                      .setLoops(c.loops, LoopType::Yoyo)
                      .onComplete([&completions] { ++completions; });
        steps(3);
        t.kill(c.complete);
        EXPECT_NEAR(tr.localPosition().x, c.x, 1e-4f);
        EXPECT_EQ(completions, c.completions);
        EXPECT_FALSE(t.isActive());

        steps(3);
        // A second kill through the ended handle must neither move the transform nor report
        // another completion.
        t.kill(true);
        EXPECT_NEAR(tr.localPosition().x, c.x, 1e-4f);
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(TweenTest, KillAllStopsEveryTweenOfOneTargetAndLeavesOthersRunning) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        tr.setLocalPosition({0.0f, 0.0f, 0.0f});
        tr.setLocalScale({1.0f, 1.0f, 1.0f});
        engine::Transform& other = rt.createObject("other")->transform();
        float field = 0.0f;
        int completions = 0;
        // Shared by the first two tweens only, so completing all three stopped tweens gives a
        // count of 2.
        auto count = [&completions] { ++completions; };

        Tween move = tw.moveLocalTo(tr, {10.0f, 0.0f, 0.0f}, 1.0f).onComplete(count);
        Tween scale = tw.scaleTo(tr, {2.0f, 2.0f, 2.0f}, 1.0f).onComplete(count);
        Tween bound = tw.floatTo(
            *obj, [&field] { return field; }, [&field](float v) { field = v; }, 5.0f, 1.0f);
        Tween elsewhere = tw.moveLocalTo(other, {3.0f, 0.0f, 0.0f}, 1.0f);
        steps(2);

        // The three include the floatTo started on *obj, although the call names tr. Both count as
        // the same target, which is why killAll(*obj) below finds nothing left.
        EXPECT_EQ(tw.killAll(tr, complete), 3);
        EXPECT_FALSE(move.isActive() || scale.isActive() || bound.isActive());
        EXPECT_EQ(completions, complete ? 2 : 0);
        if (complete) {
            EXPECT_EQ(tr.localPosition(), glm::vec3(10.0f, 0.0f, 0.0f));
            EXPECT_EQ(tr.localScale(), glm::vec3(2.0f));
            EXPECT_EQ(field, 5.0f);
        }
        EXPECT_EQ(tw.killAll(*obj), 0);

        EXPECT_TRUE(elsewhere.isActive());
        // With the two steps before the kill, this fills the one second of the tween on the other
        // object.
        steps(8);
        EXPECT_EQ(other.localPosition(), glm::vec3(3.0f, 0.0f, 0.0f));
    }
}

TEST_F(TweenTest, TweensOfADestroyedTargetStopWithoutTouchingIt) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "destroyImmediate" : "destroy");
        engine::SceneObject* doomed = rt.createObject("doomed");
        engine::Transform& t = doomed->transform();
        int updates = 0;
        int completions = 0;
        int writes = 0;
        Tween move = tw.moveTo(t, {5.0f, 0.0f, 0.0f}, 1.0f)
                         .onUpdate([&updates] { ++updates; })
                         .onComplete([&completions] { ++completions; });
        // The delay of 0.5 s has not run out when the target is destroyed after 0.3 s, so this
        // covers a tween that has not begun to move.
        Tween punch = tw.punchScale(t, {1.0f, 1.0f, 1.0f}, 1.0f).setDelay(0.5f);
        Tween bound = tw.floatTo(
            *doomed, [] { return 0.0f; }, [&writes](float) { ++writes; }, 1.0f, 1.0f);
        steps(3);
        // The counters are compared with these values later: any callback or setter call after the
        // destruction would raise them.
        const int updatesBefore = updates;
        const int writesBefore = writes;

        if (immediate) {
            rt.destroyImmediate(doomed);
        } else {
            rt.destroy(doomed);
        }
        // The handle has to report inactive at once, before another step runs, for both ways of
        // destroying.
        EXPECT_FALSE(move.isActive());
        // Asking for completion must not write the end value or call onComplete, because the
        // target is gone.
        move.kill(true);
        steps(10);

        EXPECT_FALSE(move.isActive() || punch.isActive() || bound.isActive());
        EXPECT_EQ(updates, updatesBefore);
        EXPECT_EQ(writes, writesBefore);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(tw.activeCount(), 0u);
    }
}

TEST_F(TweenTest, OldHandlesStayInertWhenTheirStorageIsReused) {
    std::vector<Tween> finished;
    for (int i = 0; i < 8; ++i) {
        // With no delay these calls finish in the next step, which frees their storage for the
        // eight value tweens started after it.
        finished.push_back(tw.delayedCall(0.0f, [] {}));
    }
    steps(1);

    float value = 0.0f;
    std::vector<Tween> running;
    for (int i = 0; i < 8; ++i) {
        running.push_back(tw.value(0.0f, 1.0f, 1.0f, [&value](float v) { value = v; }));
    }
    for (Tween& old : finished) {
        EXPECT_FALSE(old.isActive());
        // If an old handle reached the tween that now uses its storage, that tween would become
        // endless, delayed and paused. The checks below would show it: the running ones must still
        // be playing and must end after ten steps.
        old.setLoops(-1).setDelay(5.0f).pause();
        old.kill();
    }
    for (const Tween& t : running) {
        EXPECT_TRUE(t.isPlaying());
    }
    steps(10);
    for (const Tween& t : running) {
        EXPECT_FALSE(t.isActive());
    }
    EXPECT_EQ(value, 1.0f);

    // A handle that was never given a tween accepts the same calls and does nothing.
    Tween empty;
    empty.setEase(Ease::Linear).kill(true);
    EXPECT_FALSE(empty.isActive());
}

TEST(TweenHandleTest, OutlivesItsRuntimeSafely) {
    // Declared outside the inner scope, so it is still there when the runtime and its tween system
    // have been destroyed.
    Tween kept;
    {
        engine::Runtime rt;
        kept = rt.addSystem<engine::Tweens>().delayedCall(10.0f, [] {});
        EXPECT_TRUE(kept.isActive());
    }
    EXPECT_FALSE(kept.isActive());
    kept.setEase(Ease::InQuad).kill(true);
}

TEST_F(TweenTest, TweensStartedFromCallbacksBeginOnTheNextStep) {
    float second = -1.0f;
    Tween chained;
    tw.value(0.0f, 1.0f, 0.5f, [](float) {}).onComplete([&] {
        chained = tw.value(0.0f, 1.0f, 1.0f, [&second](float v) { second = v; }).setEase(Ease::Linear);
    });
    steps(5);
    EXPECT_TRUE(chained.isActive());
    // The first tween lasts 0.5 s and completes in the fifth step, which creates the chained one.
    // That one must not move in the same step, so the value is still -1; the sixth step brings it
    // to 0.1.
    EXPECT_EQ(second, -1.0f);
    steps(1);
    EXPECT_NEAR(second, 0.1f, 1e-4f);

    // A completion callback may start a tween on the target being cleared; it keeps running.
    Tween restarted;
    tw.moveLocalTo(tr, {1.0f, 0.0f, 0.0f}, 1.0f).onComplete([&] {
        restarted = tw.moveLocalTo(tr, {-1.0f, 0.0f, 0.0f}, 1.0f);
    });
    // The result is 1, not 2: the tween started by the completion callback is neither counted nor
    // killed.
    EXPECT_EQ(tw.killAll(tr, true), 1);
    EXPECT_TRUE(restarted.isActive());
    steps(10);
    EXPECT_EQ(tr.localPosition(), glm::vec3(-1.0f, 0.0f, 0.0f));
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnAndOtherTweens) {
    engine::Transform& other = rt.createObject("other")->transform();
    int otherCompletions = 0;
    Tween victim;
    Tween self;
    int selfUpdates = 0;
    // The lambda captures the handles by reference, because neither of them has been assigned yet
    // when it is created. Both are set before the first step runs it.
    self = tw.moveLocalTo(tr, {10.0f, 0.0f, 0.0f}, 1.0f).onUpdate([&] {
        ++selfUpdates;
        victim.kill();
        self.kill();
        self.onUpdate([] {}); // replacing the running callback is ignored once killed
    });
    victim = tw.moveLocalTo(other, {10.0f, 0.0f, 0.0f}, 1.0f).onComplete([&] { ++otherCompletions; });

    // The first tween's step kills the second before that one is reached in the same pass.
    steps(5);
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_EQ(other.localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(otherCompletions, 0);
    EXPECT_EQ(tw.activeCount(), 0u);

    // Completing from inside a completion callback runs each callback once.
    int completions = 0;
    Tween first;
    Tween second = tw.delayedCall(5.0f, [&] { ++completions; });
    first = tw.delayedCall(0.1f, [&] {
        ++completions;
        // This tween is already completing, so the call must not run its callback again. Killing
        // the second tween does run that one's callback, nested inside this one, which makes two
        // completions in total.
        first.kill(true);
        second.kill(true);
        tw.killAll(tr, true);
    });
    steps(2);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, CallbacksRunFromKillOutsideTheStepKeepTheirStorageUntilTheyReturn) {
    Tween other = tw.delayedCall(5.0f, [] {});
    Tween started;
    int sum = 0;
    const std::vector<int> payload(64, 1); // lives in the callback's heap storage
    // The payload is captured by value and read after other tweens have been killed and started.
    // If either action released or moved the running callback, the loop would read invalid memory;
    // intact, its 64 ones add up to 64.
    Tween finishing = tw.delayedCall(5.0f, [&, payload] {
        other.kill();
        started = tw.value(0.0f, 1.0f, 1.0f, [](float) {});
        for (int v : payload) {
            sum += v;
        }
    });
    finishing.kill(true);
    EXPECT_EQ(sum, 64);
    EXPECT_FALSE(other.isActive());
    EXPECT_TRUE(started.isActive());
    // Both delayed calls have ended, so the tween started inside the callback is the one that
    // remains.
    EXPECT_EQ(tw.activeCount(), 1u);
}

TEST_F(TweenTest, OnUpdateMayReplaceItself) {
    int firstCalls = 0;
    int secondCalls = 0;
    Tween t;
    t = tw.value(0.0f, 1.0f, 1.0f, [](float) {}).onUpdate([&] {
        ++firstCalls;
        t.onUpdate([&secondCalls] { ++secondCalls; });
    });
    steps(3);
    EXPECT_EQ(firstCalls, 1);
    // The first callback runs in step one and replaces itself. The replacement takes over from the
    // next step, so it runs in steps two and three.
    EXPECT_EQ(secondCalls, 2);
}

TEST_F(TweenTest, AFailingCallbackIsLoggedAndStopsOnlyItsTween) {
    engine::LogCapture log;
    int completions = 0;
    Tween failing = tw.value(0.0f, 1.0f, 1.0f,
                             [](float v) {
                                 // With a linear ease the values are 0.1, 0.2 and 0.3, so the
                                 // third step is the one that throws.
                                 if (v > 0.25f) {
                                     throw std::runtime_error("bad value");
                                 }
                             })
                        .setEase(Ease::Linear)
                        .onComplete([&completions] { ++completions; });
    Tween healthy = tw.moveLocalTo(tr, {1.0f, 0.0f, 0.0f}, 1.0f);
    steps(3);
    EXPECT_FALSE(failing.isActive());
    EXPECT_TRUE(healthy.isActive());
    EXPECT_TRUE(log.contains("Tween threw: bad value")) << "a value tween has no target to name";
    steps(7);
    // Checked after the full second has passed: a tween stopped by an exception must not complete
    // later either.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tr.localPosition(), glm::vec3(1.0f, 0.0f, 0.0f));

    // Failing while writing the end value on kill(true) is no completion either.
    tw.floatTo(
          *obj, [] { return 0.0f; }, [](float) { throw std::runtime_error("bad end"); }, 1.0f, 1.0f)
        .onComplete([&completions] { ++completions; })
        .kill(true);
    // This tween is bound to an object, so the message names it, unlike the one for the value
    // tween above.
    EXPECT_TRUE(log.contains("Tween: 'target' threw: bad end"));
    EXPECT_EQ(completions, 0);
}
