/*
 * Checks the paths that tweens take between start and end: punches, shakes, jumps, rotations,
 * material colours and getter/setter tweens. Most tests step the runtime in small increments and
 * sample the transform after each one, keeping extremes or comparing with a worked position, then
 * check the final state. Linear easing is set where a test needs progress to equal elapsed time.
 * Final values are mostly compared exactly and intermediate ones with a tolerance.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/base/Random.h"
#include "engine/core/data/Assets.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/Rotation.h"
#include "support/TweenFixture.h"

using engine::Color;
using engine::Ease;
using engine::Rotation;
using engine::Tween;

namespace {

// Compares each channel with its own check, so a failure shows which one is off. Meant for colours
// halfway through a tween, where rounding is expected; end colours are compared with == instead.
void expectColor(const Color& actual, const Color& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

} // namespace

TEST_F(TweenTest, PunchAndShakeMoveAwayWithinTheirAmountAndEndExactlyAtTheStart) {
    const glm::vec3 startPosition(1.0f, 2.0f, 3.0f);
    const glm::vec3 startScale(1.5f, 1.5f, 1.5f);
    const glm::quat startRotation = Rotation::fromEuler({0.0f, 30.0f, 0.0f});
    struct Case {
        const char* name;
        // A function and not a finished tween, because each one must be started after the
        // transform has been reset and while no other is running.
        std::function<Tween()> start;
        // How far the transform is from its start, and the most the tween may take it.
        std::function<float(const engine::Transform&)> distance;
        // For positions and the scale punch this is the length of the amount vector, such as
        // sqrt(1 + 0.25) for (1, 0.5, 0). The scale shake moves by a vector as long as one
        // component, hence 0.85 and not 0.85 times sqrt(3). The rotation limit has a little room
        // for rounding in the angle.
        float limit;
    };
    auto positionDistance = [&](const engine::Transform& t) {
        return glm::length(t.localPosition() - startPosition);
    };
    auto scaleDistance = [&](const engine::Transform& t) { return glm::length(t.localScale() - startScale); };
    // Columns: name, tween, distance from the start, largest distance allowed.
    const Case cases[] = {
        {"punchPosition",
         [this] {
             return tw.punchPosition(tr, {0, 2, 0}, 1.0f, 4, 0.5f);
         },
         positionDistance, 2.0f},
        {"punchScale",
         [this] {
             return tw.punchScale(tr, {1, 1, 1}, 1.0f);
         },
         scaleDistance, std::sqrt(3.0f)},
        {"shakePosition",
         [this] {
             return tw.shakePosition(tr, {1, 0.5f, 0}, 1.0f, 12);
         },
         positionDistance, std::sqrt(1.25f)},
        {"shakeScale",
         [this] {
             return tw.shakeScale(tr, {0.85f, 0.85f, 0.85f}, 1.0f, 8);
         },
         scaleDistance, 0.85f},
        {"shakeRotation",
         [this] {
             return tw.shakeRotation(tr, {0, 0, 20}, 1.0f);
         },
         [&](const engine::Transform& t) { return Rotation::angle(t.localRotation(), startRotation); },
         20.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tr.setLocalPosition(startPosition);
        tr.setLocalScale(startScale);
        tr.setLocalRotation(startRotation);
        Tween t = c.start();
        float farthest = 0.0f;
        while (t.isActive()) {
            rt.step(0.01);
            farthest = std::max(farthest, c.distance(tr));
        }
        // The lower bound catches a tween that hardly moves, which would pass the upper limit and
        // the end checks.
        EXPECT_GT(farthest, c.limit * 0.2f);
        EXPECT_LE(farthest, c.limit + 1e-4f);
        // All properties are compared in every case, so a tween that disturbs one it was not asked
        // to change fails as well.
        EXPECT_EQ(tr.localPosition(), startPosition);
        EXPECT_EQ(tr.localScale(), startScale);
        // The transform renormalises every rotation it is given, which can move it by a rounding step.
        EXPECT_LT(Rotation::angle(tr.localRotation(), startRotation), 1e-3f);
    }
}

TEST_F(TweenTest, PunchSwingsPastTheStartOnlyWithElasticity) {
    for (float elasticity : {0.0f, 1.0f}) {
        SCOPED_TRACE(elasticity);
        tr.setLocalPosition({0.0f, 0.0f, 0.0f});
        Tween t = tw.punchPosition(tr, {1.0f, 0.0f, 0.0f}, 1.0f, 3, elasticity).setEase(Ease::Linear);
        // Both extremes start at the resting position, so without elasticity the exact check below
        // means that x was not negative in any sample.
        float lowest = 0.0f;
        float highest = 0.0f;
        while (t.isActive()) {
            rt.step(0.01);
            lowest = std::min(lowest, tr.localPosition().x);
            highest = std::max(highest, tr.localPosition().x);
        }
        EXPECT_GT(highest, 0.5f);
        if (elasticity == 0.0f) {
            EXPECT_EQ(lowest, 0.0f);
        } else {
            EXPECT_LT(lowest, -0.3f);
        }
    }
}

TEST_F(TweenTest, ShakeDrawsFromTheEngineRandomGenerator) {
    auto run = [this](uint64_t seed) {
        // Seeded before the shake is created, so that every number it draws comes from this seed.
        engine::Random::seed(seed);
        tr.setLocalPosition({0.0f, 0.0f, 0.0f});
        tw.shakePosition(tr, {1.0f, 1.0f, 1.0f}, 1.0f);
        steps(3);
        glm::vec3 at = tr.localPosition();
        // Ends the shake after its position has been read, so that it does not go on moving the
        // transform during the next run.
        tw.killAll(tr, true);
        return at;
    };
    const glm::vec3 first = run(7);
    EXPECT_EQ(run(7), first);
    // A different seed must give a different position; otherwise the shake would not be using this
    // generator at all.
    EXPECT_NE(run(8), first);
}

// With a linear ease and steps of a quarter second, a 4-offset shake of one second sits exactly on its
// offsets at 0.25, 0.5 and 0.75 s.
TEST_F(TweenTest, ScaleShakeTurnsEachOffsetWithinItsRandomnessAndFadesOnlyWhenAsked) {
    struct Case {
        float randomness;
        bool fadeOut;
    };
    // Columns: randomness in degrees, fading out.
    const Case cases[] = {{0.0f, false}, {0.0f, true}, {90.0f, true}, {45.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.randomness << (c.fadeOut ? " fading" : " steady"));
        tr.setLocalScale({1.0f, 1.0f, 1.0f});
        Tween t =
            tw.shakeScale(tr, {2.0f, 2.0f, 2.0f}, 1.0f, 4, c.randomness, c.fadeOut).setEase(Ease::Linear);
        std::vector<glm::vec3> offsets;
        for (int k = 1; k <= 3; ++k) {
            rt.step(0.25);
            offsets.push_back(tr.localScale() - glm::vec3(1.0f));
        }
        for (size_t k = 0; k < offsets.size(); ++k) {
            // Fading shrinks the amount of 2 in proportion to the time passed: the three samples
            // have lengths 1.5, 1 and 0.5. Without fading each stays at 2.
            const float expected = c.fadeOut ? 2.0f * (1.0f - static_cast<float>(k + 1) / 4.0f) : 2.0f;
            EXPECT_NEAR(glm::length(offsets[k]), expected, 1e-4f) << k;
        }
        for (size_t k = 1; k < offsets.size(); ++k) {
            // Each offset is compared with the reverse of the one before. Randomness 0 therefore
            // means swinging straight back, and 90 allows up to a quarter turn away from that.
            const float cosine = glm::dot(glm::normalize(offsets[k]), -glm::normalize(offsets[k - 1]));
            // Rounding can push the cosine of two parallel vectors slightly past 1, for which acos
            // gives NaN; the clamp prevents that.
            const float degrees = glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
            EXPECT_LE(degrees, c.randomness + 0.1f) << "turned away from the reverse of offset " << k - 1;
        }
        // The fourth quarter second completes the shake, and the scale has to be back at exactly
        // 1.
        rt.step(0.25);
        EXPECT_FALSE(t.isActive());
        EXPECT_EQ(tr.localScale(), glm::vec3(1.0f));
    }
}

TEST_F(TweenTest, JumpPeaksAtItsPowerOncePerHopAndLandsOnTheTarget) {
    engine::SceneObject* parent = rt.createObject("parent");
    parent->transform().setPosition({0.0f, 5.0f, 0.0f});
    struct Case {
        int jumps;
        bool local;
    };
    // Columns: hops, local (under a parent raised by 5) or world. Power 2, one second, Linear, (0,0,0) ->
    // (6,0,0).
    const Case cases[] = {{1, false}, {2, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jumps << (c.local ? " local" : " world"));
        engine::Transform& t = rt.createObject("jumper")->transform();
        const glm::vec3 goal(6.0f, 0.0f, 0.0f);
        Tween jump;
        if (c.local) {
            // The false keeps the local position as it is. The parent is raised by 5, so a jump
            // that mixed up local and world space would miss both the height and the goal.
            t.setParent(&parent->transform(), false);
            jump = tw.jumpLocalTo(t, goal, 2.0f, c.jumps, 1.0f);
        } else {
            jump = tw.jumpTo(t, goal, 2.0f, c.jumps, 1.0f);
        }
        jump.setEase(Ease::Linear);
        auto height = [&] { return c.local ? t.localPosition().y : t.position().y; };

        float highest = 0.0f;
        int peaks = 0;
        float previous = 0.0f;
        bool rising = true;
        while (jump.isActive()) {
            // Steps this fine bring a sample close enough to the top of every hop for the height
            // check of 0.001.
            rt.step(0.005);
            const float y = height();
            highest = std::max(highest, y);
            // A peak is counted at the first sample that falls after a rise. The flag then turns
            // false, so the rest of the descent adds nothing, and it turns true again once the
            // next hop climbs.
            if (rising && y < previous) {
                ++peaks;
            }
            rising = y >= previous;
            previous = y;
        }
        EXPECT_NEAR(highest, 2.0f, 1e-3f);
        EXPECT_EQ(peaks, c.jumps);
        expectNear(c.local ? t.localPosition() : t.position(), goal);
    }
}

TEST_F(TweenTest, SnappedJumpWritesWholeUnitsOnly) {
    Tween jump = tw.jumpTo(tr, {5.0f, 0.0f, 2.0f}, 3.0f, 1, 1.0f, true).setEase(Ease::Linear);
    float highest = 0.0f;
    while (jump.isActive()) {
        rt.step(0.02);
        const glm::vec3 p = tr.position();
        // A position equal to its own rounding has whole numbers on every axis; this must hold in
        // each frame, not just on landing.
        EXPECT_EQ(p, glm::round(p));
        highest = std::max(highest, p.y);
    }
    // Rounding turns heights close to the top into exactly 3, so no tolerance is needed here.
    EXPECT_EQ(highest, 3.0f);
    EXPECT_EQ(tr.position(), glm::vec3(5.0f, 0.0f, 2.0f));
}

TEST_F(TweenTest, RotationTakesTheShortWayRound) {
    struct Case {
        glm::vec3 from;
        glm::vec3 to;
        float arc; // degrees of the shorter way
    };
    // Columns: start Euler angles, goal Euler angles, length of the short arc.
    const Case cases[] = {
        {{0, 350, 0}, {0, 10, 0}, 20.0f},
        {{0, 0, 0}, {0, 270, 0}, 90.0f},
        {{0, 10, 0}, {0, 200, 0}, 170.0f},
        {{20, 0, 0}, {-20, 0, 0}, 40.0f},
    };
    // The table holds pairs where plain interpolation of the angles would go the long way: 350 to
    // 10 is 20 degrees forwards, not 340 back, and 0 to 270 is 90 degrees backwards.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.y << " -> " << c.to.y);
        const glm::quat from = Rotation::fromEuler(c.from);
        const glm::quat to = Rotation::fromEuler(c.to);
        tr.setLocalRotation(from);
        Tween t = tw.rotateLocalTo(tr, c.to, 1.0f).setEase(Ease::Linear);
        for (int i = 0; i < 10; ++i) {
            rt.step(0.1);
            const glm::quat now = tr.localRotation();
            // On the short arc the two parts add up to it.
            EXPECT_NEAR(Rotation::angle(from, now) + Rotation::angle(now, to), c.arc, 0.05f) << i;
            // The speed has to be even too. In the 90 degree case the rotation is 9 degrees from
            // the start after one step and 45 after five.
            EXPECT_NEAR(Rotation::angle(from, now), c.arc * 0.1f * static_cast<float>(i + 1), 0.05f) << i;
        }
        EXPECT_FALSE(t.isActive());
        EXPECT_LT(Rotation::angle(tr.localRotation(), to), 1e-3f);
    }
    // 350 -> 10 passes through 0 at the halfway point.
    tr.setLocalEulerAngles({0.0f, 350.0f, 0.0f});
    tw.rotateLocalTo(tr, {0.0f, 10.0f, 0.0f}, 1.0f).setEase(Ease::Linear);
    steps(5);
    // The glm constructor takes w first, so this is the identity rotation, the same as an angle of
    // 0.
    EXPECT_LT(Rotation::angle(tr.localRotation(), glm::quat(1, 0, 0, 0)), 0.05f);
}

TEST_F(TweenTest, MaterialTweensChangeOneNamedColour) {
    auto* m = rt.assets().add<engine::Material>("m");
    m->setColor("_Color", {1.0f, 0.5f, 0.25f, 1.0f});
    m->setColor("_Other", {0.1f, 0.2f, 0.3f, 0.4f});

    // Given no property name, the fade works on "_Color". It changes alpha alone, so after half a
    // second red, green and blue are as set and alpha is 0.5.
    tw.fadeTo(*m, 0.0f, 1.0f).setEase(Ease::Linear);
    tw.colorTo(*m, {0.0f, 1.0f, 0.0f, 0.5f}, 1.0f, "_Tint").setEase(Ease::Linear);
    steps(5);
    expectColor(m->color("_Color"), {1.0f, 0.5f, 0.25f, 0.5f});
    expectColor(m->color("_Tint"), {0.5f, 1.0f, 0.5f, 0.75f}); // from white, the colour of an unset property
    steps(5);
    EXPECT_EQ(m->color("_Color"), (Color{1.0f, 0.5f, 0.25f, 0.0f}));
    EXPECT_EQ(m->color("_Tint"), (Color{0.0f, 1.0f, 0.0f, 0.5f}));
    // A property that no tween named must come through with its value unchanged.
    EXPECT_EQ(m->color("_Other"), (Color{0.1f, 0.2f, 0.3f, 0.4f}));

    tw.fadeTo(*m, 1.0f, 1.0f, "_Other");
    // The first two tweens have finished by now, so the fade on "_Other" is the one left to kill,
    // and completing it sets alpha to 1.
    EXPECT_EQ(tw.killAll(*m, true), 1);
    EXPECT_EQ(m->color("_Other"), (Color{0.1f, 0.2f, 0.3f, 1.0f}));
}

TEST_F(TweenTest, GenericTweensReadTheGetterOnceAndDriveTheSetter) {
    float size = 2.0f;
    int reads = 0;
    Color tint{0.0f, 0.0f, 0.0f, 1.0f};
    // The getter counts its calls and then returns the size. The setter changes that same
    // variable, so reading it again on each step would shift the start of the motion; one read
    // gives 6, halfway from 2 to 10, after five steps.
    tw.floatTo(
          *obj, [&] { return ++reads, size; }, [&size](float v) { size = v; }, 10.0f, 1.0f)
        .setEase(Ease::Linear);
    tw.colorTo(
          *obj, [&tint] { return tint; }, [&tint](const Color& c) { tint = c; },
          Color{1.0f, 0.0f, 0.5f, 0.0f}, 1.0f)
        .setEase(Ease::Linear);
    steps(5);
    EXPECT_NEAR(size, 6.0f, 1e-4f);
    expectColor(tint, {0.5f, 0.0f, 0.25f, 0.5f});
    steps(5);
    EXPECT_EQ(size, 10.0f);
    EXPECT_EQ(tint, (Color{1.0f, 0.0f, 0.5f, 0.0f}));
    // Checked after the tween has ended, so the one read covers its start, its steps and its final
    // write.
    EXPECT_EQ(reads, 1);
}
