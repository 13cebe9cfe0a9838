/*
 * Checks the Rotation functions: Euler conversion both ways, look and from-to rotations,
 * interpolation, and angle measurement. The tests mostly rotate known vectors or compare with
 * sameRotation(), because q and -q, or two different sets of Euler angles, can describe one
 * rotation. The expected values fix the conventions: angles are in degrees, +Z is forward, +Y is
 * up, and a yaw of 90 turns +Z to +X.
 */
#include "engine/core/objects/Rotation.h"

#include <glm/geometric.hpp>

#include "support/CoreFixture.h"

namespace {

using coretest::near;
using coretest::sameRotation;
using engine::Rotation;

TEST(Rotation, EulerAppliesZThenXThenY) {
    struct Case {
        glm::vec3 euler, input, expected;
    };
    // Each composite case gives a different answer in any other order.
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   {{0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}}, // X before Y
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // Z before Y
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // Z before X
    };
    // Trace of {90, 90, 0} on +Z: X first gives (0, -1, 0), which the turn about Y leaves alone.
    // With Y first, +Z would become (1, 0, 0) and the turn about X would leave it there.
    for (const Case& c : cases) {
        EXPECT_TRUE(near(Rotation::fromEuler(c.euler) * c.input, c.expected))
            << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }
}

TEST(Rotation, EulerReadsBackInZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    // Negative and oversized angles wrap, so -10 reads back as 350 and 370 as 10. A pitch past
    // vertical returns as an equivalent triple: 120 becomes a pitch of 60 with yaw and roll both
    // 180.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},     {{-10, 370, -30}, {350, 10, 330}}, {{0, 0, 0}, {0, 0, 0}},
        {{45, 180, 270}, {45, 180, 270}}, {{300, 10, 20}, {300, 10, 20}},    {{120, 0, 0}, {60, 180, 180}},
    };
    for (const Case& c : cases) {
        glm::vec3 out = Rotation::toEuler(Rotation::fromEuler(c.in));
        EXPECT_TRUE(near(out, c.out, 1e-3f)) << c.in.x << " " << c.in.y << " " << c.in.z;
    }
    // Any rotation rebuilds from its angles, which all lie in [0, 360).
    for (float x = -180; x < 180; x += 37) {
        // The steps of 37, 41 and 53 visit many uneven combinations. Pitch passes from 79 to 116
        // and so misses exactly 90, which is why straight up and down are tested separately below.
        for (float y = -180; y < 180; y += 41) {
            for (float z = -180; z < 180; z += 53) {
                glm::quat q = Rotation::fromEuler({x, y, z});
                glm::vec3 e = Rotation::toEuler(q);
                // The strict upper bound matters: adding 360 to a tiny negative float can round to
                // exactly 360.
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(e, glm::vec3(0))) &&
                            glm::all(glm::lessThan(e, glm::vec3(360))));
                EXPECT_TRUE(sameRotation(Rotation::fromEuler(e), q, 1e-5f)) << x << " " << y << " " << z;
            }
        }
    }
    // Looking straight up or down, roll folds into yaw.
    for (glm::vec3 gimbal : {glm::vec3(90, 30, 20), glm::vec3(-90, 30, 20)}) {
        // At a pitch of 90 the roll axis lines up with the yaw axis, so yaw 30 and roll 20 combine
        // into yaw 10; at -90 they add up to 50. Roll then reads back as 0.
        glm::quat q = Rotation::fromEuler(gimbal);
        glm::vec3 e = Rotation::toEuler(q);
        EXPECT_NEAR(e.z, 0.0f, 1e-3f);
        EXPECT_TRUE(sameRotation(Rotation::fromEuler(e), q, 1e-5f));
    }
}

TEST(Rotation, LookRotationTurnsForwardAndKeepsUpNearTheHint) {
    struct Case {
        glm::vec3 forward, up, expectedUp;
    };
    const float h = std::sqrt(0.5f);
    // The resulting up is the part of the hint perpendicular to forward. For forward (1, 1, 0) and
    // hint +Y that part is (-0.5, 0.5, 0), normalized to (-h, h, 0). The last case is almost
    // straight down, leaving only a tiny part along +Z to work from.
    const Case cases[] = {
        {{0, 0, 5}, {0, 1, 0}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        {{0, 0, 1}, {1, 0, 0}, {1, 0, 0}}, // rolled by the hint
        {{1, 1, 0}, {0, 1, 0}, {-h, h, 0}}, {{0, -2, 0.001f}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        glm::quat q = Rotation::lookRotation(c.forward, c.up);
        EXPECT_TRUE(near(q * glm::vec3(0, 0, 1), glm::normalize(c.forward)));
        EXPECT_TRUE(near(q * glm::vec3(0, 1, 0), c.expectedUp, 1e-3f));
    }
    EXPECT_TRUE(sameRotation(Rotation::lookRotation({1, 0, 0}), Rotation::fromEuler({0, 90, 0})));
    // Forward along the hint still turns +Z onto forward; a zero forward is no rotation.
    EXPECT_TRUE(near(Rotation::lookRotation({0, 3, 0}, {0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0}));
    EXPECT_TRUE(sameRotation(Rotation::lookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0)));
}

TEST(Rotation, FromToIsTheShortestTurnEvenBetweenOppositeDirections) {
    struct Case {
        glm::vec3 from, to;
    };
    // The last five pairs are opposite: their cross product is zero and gives no turn axis. They
    // lie along different lines, so a single fixed fallback axis would fail where it is parallel
    // to the input.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}},  {{1, 0, 0}, {0, 1, 0}},   {{1, 2, 3}, {-3, 0.5f, 2}},
        {{1, 0, 0}, {3, 0, 0}},  {{0, 0, 1}, {0, 0, -1}},  {{1, 0, 0}, {-1, 0, 0}},
        {{0, 1, 0}, {0, -4, 0}}, {{1, 1, 0}, {-2, -2, 0}}, {{0, 0, -1}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        glm::quat q = Rotation::fromTo(c.from, c.to);
        glm::vec3 from = glm::normalize(c.from);
        glm::vec3 to = glm::normalize(c.to);
        EXPECT_TRUE(near(q * from, to)) << c.from.x << " " << c.from.y << " " << c.from.z;
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos
        // returns NaN; the clamp prevents that.
        float between = glm::degrees(std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f)));
        // Reaching the target is not enough, since a rotation with an added twist about it would
        // pass too. Equal angles show that the turn is the shortest.
        EXPECT_NEAR(Rotation::angle(glm::quat(1, 0, 0, 0), q), between, 0.05f);
    }
    EXPECT_TRUE(sameRotation(Rotation::fromTo({0, 0, 0}, {1, 0, 0}), glm::quat(1, 0, 0, 0)));
}

TEST(Rotation, InterpolationTakesTheShorterArcAndClamps) {
    const glm::quat a(1, 0, 0, 0);
    // The same rotation as Euler(0, 90, 0), written with the opposite sign: the long way is 270 degrees.
    const glm::quat b = -Rotation::fromEuler({0, 90, 0});
    const float h = std::sqrt(0.5f);
    for (auto lerp : {&Rotation::slerp, &Rotation::nlerp}) {
        // Halfway along the short arc is 45 degrees, taking +Z to (h, 0, h). The long way would
        // end at (-h, 0, -h).
        EXPECT_TRUE(near(lerp(a, b, 0.5f) * glm::vec3(0, 0, 1), {h, 0, h}));
        EXPECT_TRUE(sameRotation(lerp(a, b, -1.0f), a));
        EXPECT_TRUE(sameRotation(lerp(a, b, 2.0f), b));
        // A plain blend of two quaternions is shorter than unit length, so nlerp must normalize
        // its result.
        EXPECT_NEAR(glm::length(lerp(a, b, 0.3f)), 1.0f, 1e-6f);
    }
    // Only slerp is held to an even speed: a quarter of 90 is 22.5 degrees, while a normalized
    // linear blend gives about 21.6.
    EXPECT_NEAR(Rotation::angle(a, Rotation::slerp(a, b, 0.25f)), 22.5f, 0.01f);
}

TEST(Rotation, AngleAndRotateTowards) {
    const glm::quat a(1, 0, 0, 0);
    const glm::quat b = Rotation::fromEuler({0, 90, 0});
    EXPECT_NEAR(Rotation::angle(a, b), 90.0f, 0.01f);
    EXPECT_NEAR(Rotation::angle(a, -b), 90.0f, 0.01f);
    EXPECT_NEAR(Rotation::angle(a, Rotation::rotateTowards(a, b, 30.0f)), 30.0f, 0.01f);
    // A step larger than the remaining 90 degrees stops at the target and does not overshoot.
    EXPECT_TRUE(sameRotation(Rotation::rotateTowards(a, b, 200.0f), b));
    // The axis has length 2, so angleAxis must normalize it to give a proper rotation.
    EXPECT_TRUE(sameRotation(Rotation::angleAxis(90.0f, {0, 2, 0}), b));
}

} // namespace
