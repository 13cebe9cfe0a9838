/*
 * Drives a tween component through a real runtime, frame by frame, and checks its timing state
 * after the steps. Each test sets the public fields before the first frame, since that frame
 * starts the tween unless PlayOnStart is off, and then compares elapsed, startTime and Progress()
 * with values worked out from 1/8 s frames. A recording curve shows which inputs the tween asked
 * for and when it stopped asking. The last tests cover the animators, which read and write a
 * position, and MoveTo, which sets up a tween with a target.
 */
#include "game/EaseTween/Tween.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/EaseTween/Animators.h"
#include "game/EaseTween/TweenEx.h"

namespace {

using EaseTween::Animators;
using EaseTween::Ease;
using EaseTween::Tween;
using EaseTween::TweenEx;

// An empty component for the MoveTo test, which passes it to say which object receives the tween.
class TweenTestMarker : public engine::Component {
    ENGINE_TYPE_INLINE(TweenTestMarker, engine::Component)
};

void expectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Frames of 1/8 s keep game time exact in binary, so leg ends land on a frame exactly.
constexpr double kTweenFrame = 0.125;

// Each test gets a new fixture, so game time starts from 0 and the first frame is at 0.125 s. The
// members must stay in this order: go is created from rt, and tween from go.
class EaseTweenTween : public ::testing::Test {
protected:
    void frame() { rt.step(kTweenFrame); }
    float now() const { return rt.time().time(); }
    // Records what the curve is asked for and answers with the quadratic ease-in.
    void recordEase() {
        // A quadratic answer differs from its input between the ends (0.5 gives 0.25), so mixing
        // up elapsed and Progress() is noticed.
        tween->ease = [this](float k) {
            easedAt.push_back(k);
            return Ease::Quadratic::In(k);
        };
    }

    engine::Runtime rt;
    engine::SceneObject* go = rt.createObject("Tweened");
    Tween* tween = go->addComponent<Tween>();
    std::vector<float> easedAt;
};

TEST_F(EaseTweenTween, PlaysOnStartAndStopsAtTheEnd) {
    tween->duration = 0.5f;
    recordEase();
    EXPECT_FALSE(tween->isPlaying); // starting waits for the first frame

    struct Expected {
        float elapsed;
        bool playing;
    };
    // The first frame, at 0.125 s, starts the tween and shows elapsed 0. Each later one adds 0.125
    // / 0.5 = 0.25, so the fifth reaches 1 and stops it, and the sixth changes nothing.
    const Expected frames[] = {{0.0f, true},  {0.25f, true}, {0.5f, true},
                               {0.75f, true}, {1.0f, false}, {1.0f, false}};
    for (const Expected& e : frames) {
        frame();
        SCOPED_TRACE(now());
        EXPECT_FLOAT_EQ(tween->startTime, static_cast<float>(kTweenFrame));
        EXPECT_FLOAT_EQ(tween->elapsed, e.elapsed);
        EXPECT_FLOAT_EQ(tween->Progress(), e.elapsed * e.elapsed);
        EXPECT_EQ(tween->isPlaying, e.playing);
    }
    EXPECT_EQ(easedAt, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f})); // nothing after stopping
}

TEST_F(EaseTweenTween, PlayStartsAtTheCurrentGameTime) {
    tween->PlayOnStart = false;
    tween->duration = 1.0f;
    frame();
    frame();
    EXPECT_FALSE(tween->isPlaying);
    EXPECT_FLOAT_EQ(tween->elapsed, 0.0f);

    tween->Play();
    EXPECT_TRUE(tween->isPlaying);
    // Play() stamps the time at once, after two frames of 0.125 s. Had it waited for the next
    // frame, elapsed below would be 0.125, not 0.25.
    EXPECT_FLOAT_EQ(tween->startTime, 0.25f);
    frame();
    frame();
    EXPECT_FLOAT_EQ(tween->elapsed, 0.25f);
}

// On both legs elapsed runs from 0 to 1; on the way back the curve is asked for 1 - elapsed.
// Progress() therefore falls while elapsed rises.
TEST_F(EaseTweenTween, YoyoEasesBackAlongTheCurveAndStopsAtTheStart) {
    tween->duration = 0.25f;
    tween->isYoyo = true;
    recordEase();

    frame(); // out: 0
    frame(); // out: 0.5
    frame(); // out: 1, the far end is shown before turning
    EXPECT_TRUE(tween->isYoyoBack);
    EXPECT_FLOAT_EQ(tween->Progress(), 1.0f);
    frame(); // back: elapsed 0.5
    EXPECT_FLOAT_EQ(tween->elapsed, 0.5f);
    EXPECT_TRUE(tween->isPlaying);
    frame(); // back: elapsed 1, at the start again
    frame();
    EXPECT_EQ(easedAt, (std::vector<float>{0.0f, 0.5f, 1.0f, 0.5f, 0.0f}));
    EXPECT_FALSE(tween->isPlaying);
    // The flag outlives the finished tween, so Play() has to clear it.
    EXPECT_TRUE(tween->isYoyoBack);
    EXPECT_FLOAT_EQ(tween->Progress(), 0.0f);

    // Playing again starts a fresh outward leg.
    tween->Play();
    EXPECT_FALSE(tween->isYoyoBack);
    frame();
    EXPECT_FLOAT_EQ(tween->elapsed, 0.5f);
    EXPECT_FLOAT_EQ(easedAt.back(), 0.5f);
}

TEST_F(EaseTweenTween, YoyoReturnIsTimedFromTheLegEndNotTheFrame) {
    tween->duration = 0.3f; // the outward leg ends 0.075 s before the frame that sees it
    tween->isYoyo = true;
    for (int i = 0; i < 4; ++i) {
        frame();
    }
    ASSERT_TRUE(tween->isYoyoBack);
    // The outward leg ends at 0.425 s, but the frame that sees it is at 0.5 s. Timed from the
    // frame, the next elapsed would be 0.125 / 0.3, about 0.42, instead of 0.67, and repeated legs
    // would drift.
    EXPECT_NEAR(tween->startTime, 0.125f + 0.3f, 1e-6f);
    frame(); // 0.625 s: 0.2 s into the return leg
    EXPECT_NEAR(tween->elapsed, 0.2f / 0.3f, 1e-5f);
    EXPECT_NEAR(tween->Progress(), 1.0f - 0.2f / 0.3f, 1e-5f);
}

// The 0.375 s spent paused must not count. If they did, elapsed would jump to 0.625 on the first
// frame after the pause instead of going on from 0.125 to 0.25.
TEST_F(EaseTweenTween, PauseHoldsTheTweenWhereItIs) {
    tween->duration = 1.0f;
    frame();
    frame();
    EXPECT_FLOAT_EQ(tween->elapsed, 0.125f);

    tween->isPaused = true;
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_FLOAT_EQ(tween->elapsed, 0.125f);
    }
    tween->isPaused = false;
    frame();
    EXPECT_FLOAT_EQ(tween->elapsed, 0.25f);
}

TEST_F(EaseTweenTween, WaitsUntilStartTimeIsReached) {
    // Must be off here: starting on the first frame would overwrite startTime with 0.125. Setting
    // isPlaying directly, without Play(), also leaves the chosen start time alone.
    tween->PlayOnStart = false;
    tween->isPlaying = true;
    tween->startTime = 0.5f;
    tween->duration = 1.0f;
    recordEase();
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    EXPECT_TRUE(easedAt.empty());
    frame(); // 0.5 s
    frame();
    EXPECT_EQ(easedAt, (std::vector<float>{0.0f, 0.125f}));
}

TEST_F(EaseTweenTween, DegenerateSettingsFinishAtOnce) {
    tween->duration = 0.0f; // no division by zero: the leg is over on its first step
    tween->ease = nullptr;  // no curve: linear
    frame();
    EXPECT_FLOAT_EQ(tween->elapsed, 1.0f);
    EXPECT_FLOAT_EQ(tween->Progress(), 1.0f);
    EXPECT_FALSE(tween->isPlaying);
}

TEST_F(EaseTweenTween, FieldTableReachesEverySetting) {
    struct Entry {
        const char* name;
        engine::Value value;
        std::function<bool(const Tween&)> holds;
    };
    const Entry entries[] = {
        {"PlayOnStart", false, [](const Tween& t) { return !t.PlayOnStart; }},
        {"startTime", 1.5f, [](const Tween& t) { return t.startTime == 1.5f; }},
        {"elapsed", 0.25f, [](const Tween& t) { return t.elapsed == 0.25f; }},
        {"duration", 3.0f, [](const Tween& t) { return t.duration == 3.0f; }},
        {"isPlaying", true, [](const Tween& t) { return t.isPlaying; }},
        {"isPaused", true, [](const Tween& t) { return t.isPaused; }},
        {"isYoyo", true, [](const Tween& t) { return t.isYoyo; }},
        {"isYoyoBack", true, [](const Tween& t) { return t.isYoyoBack; }},
    };
    const engine::TypeInfo& type = Tween::staticType();
    // A field added to the type without an entry above fails here.
    EXPECT_EQ(type.ownFields().size(), std::size(entries)); // the curve is not data
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        const engine::FieldInfo* f = type.findField(e.name);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->has(engine::FieldFlag::Setting));
        // A new tween per entry, so a value set by an earlier entry cannot make this one pass.
        Tween fresh;
        ASSERT_TRUE(f->set(fresh, e.value));
        EXPECT_TRUE(e.holds(fresh));
    }
}

TEST_F(EaseTweenTween, AnimatorsReadAndWriteTheirValue) {
    auto fixed = Animators::Position({1.0f, 2.0f, 3.0f});
    auto other = Animators::Position({0.0f, 0.0f, 0.0f});
    expectVec(fixed.Getter(), {1.0f, 2.0f, 3.0f});
    fixed.Setter({4.0f, 5.0f, 6.0f});
    expectVec(fixed.Getter(), {4.0f, 5.0f, 6.0f});
    expectVec(other.Getter(), {0.0f, 0.0f, 0.0f});

    engine::SceneObject* parent = rt.createObject("Rail");
    parent->transform().setPosition({1.0f, 0.0f, 0.0f});
    parent->transform().setLocalScale({2.0f, 2.0f, 2.0f});
    engine::SceneObject* car = rt.createObject("Car");
    car->transform().setParent(&parent->transform(), false);
    car->transform().setLocalPosition({1.0f, 1.0f, 1.0f});

    auto live = Animators::TransformPosition(car->transform());
    // The parent is at (1, 0, 0) with scale 2, so local (1, 1, 1) becomes (1 + 2, 2, 2). Moving
    // the parent next shows that the position is read anew on each call.
    expectVec(live.Getter(), {3.0f, 2.0f, 2.0f}); // world, not local
    parent->transform().setPosition({0.0f, 0.0f, 0.0f});
    expectVec(live.Getter(), {2.0f, 2.0f, 2.0f});
    live.Setter({5.0f, 5.0f, 5.0f});
    expectVec(car->transform().position(), {5.0f, 5.0f, 5.0f});

    rt.destroyImmediate(car);
    // With its object gone, the getter still answers with the last position set.
    expectVec(live.Getter(), {5.0f, 5.0f, 5.0f});
    live.Setter({9.0f, 9.0f, 9.0f}); // nothing left to move
}

TEST_F(EaseTweenTween, MoveToAddsATweenHeadingForTheDestination) {
    engine::SceneObject* mover = rt.createObject("Mover");
    mover->transform().setPosition({1.0f, 1.0f, 1.0f});
    auto* c = mover->addComponent<TweenTestMarker>();
    engine::SceneObject* goalParent = rt.createObject("GoalParent");
    goalParent->transform().setPosition({0.0f, 10.0f, 0.0f});
    engine::SceneObject* goal = rt.createObject("Goal");
    goal->transform().setParent(&goalParent->transform(), false);
    goal->transform().setLocalPosition({2.0f, 0.0f, 0.0f});

    Tween* moving = TweenEx::MoveTo(*c, goal->transform(), 0.5f);
    ASSERT_NE(moving, nullptr);
    EXPECT_EQ(&moving->sceneObject(), mover);
    EXPECT_FLOAT_EQ(moving->duration, 0.5f);
    // The goal's world position, parent (0, 10, 0) plus local (2, 0, 0). It follows the parent
    // afterwards, so the target is not a snapshot.
    expectVec(moving->target.Getter(), {2.0f, 10.0f, 0.0f});
    goalParent->transform().setPosition({0.0f, 20.0f, 0.0f});
    expectVec(moving->target.Getter(), {2.0f, 20.0f, 0.0f});

    frame();
    frame();
    EXPECT_TRUE(moving->isPlaying);
    EXPECT_FLOAT_EQ(moving->startTime, static_cast<float>(kTweenFrame));
    // The first frame starts the tween, the second adds 0.125 / 0.5.
    EXPECT_FLOAT_EQ(moving->elapsed, 0.25f);
    expectVec(mover->transform().position(), {1.0f, 1.0f, 1.0f}); // progress only; nothing is moved
}

} // namespace
