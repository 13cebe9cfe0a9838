/*
 * Checks the shared random generator and its standalone stream: a seed fixes the whole sequence,
 * integer ranges leave out their maximum, float draws can reach both ends, and points in the unit
 * ball are spread evenly and drawn in a fixed order. The shared generator is static state, so each
 * test that uses it seeds it first, and what it then sees depends on the number and order of
 * draws. With fixed seeds the statistical tolerances give the same verdict on every run.
 */
#include "engine/core/base/Random.h"
#include "engine/core/base/RandomStream.h"

#include <array>
#include <cstdint>
#include <limits>
#include <map>

#include <glm/geometric.hpp>

#include "engine/core/loop/Runtime.h"
#include "support/CoreFixture.h"

namespace {

using engine::Random;

// Interleaves the kinds of draw, so that a change in how much of the sequence one of them uses up
// also shifts the draws after it. A round adds six floats, 60 in all, and whole numbers this small
// convert to float exactly, so the vectors can be compared with ==.
std::vector<float> mixedDraws() {
    std::vector<float> out;
    for (int i = 0; i < 10; ++i) {
        out.push_back(static_cast<float>(Random::range(-100, 100)));
        out.push_back(Random::range(-1.0f, 1.0f));
        out.push_back(Random::value());
        glm::vec3 p = Random::insideUnitSphere();
        out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
}

TEST(Random, SeedingRepeatsTheSequence) {
    Random::seed(42);
    const auto first = mixedDraws();
    Random::seed(42);
    EXPECT_EQ(mixedDraws(), first);
    Random::seed(43);
    EXPECT_NE(mixedDraws(), first);

    // A runtime seeds the shared generator from its settings.
    Random::seed(7);
    const auto seven = mixedDraws();
    // The draws above have moved the generator on, so the match below can only come from the
    // constructor seeding it again.
    engine::Runtime runtime(engine::Runtime::Settings{.frameDelta = 1.0 / 60.0, .seed = 7});
    EXPECT_EQ(mixedDraws(), seven);
}

TEST(Random, IntegerRangesExcludeTheirMaximum) {
    Random::seed(3);
    struct Case {
        int32_t min, max;
    };
    for (const Case c : {Case{0, 3}, Case{-2, 2}, Case{10, 11}}) {
        std::map<int32_t, int> seen;
        const int draws = 1000 * (c.max - c.min);
        for (int i = 0; i < draws; ++i) {
            ++seen[Random::range(c.min, c.max)];
        }
        // Asserted before begin() and rbegin() are dereferenced. The right count together with the
        // right first and last key also shows that no value in between is missing.
        ASSERT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << c.min << ".." << c.max;
        EXPECT_EQ(seen.begin()->first, c.min);
        EXPECT_EQ(seen.rbegin()->first, c.max - 1);
        for (const auto& [value, count] : seen) {
            // For {-2, 2}, 4000 draws over four values give a count a standard deviation of about
            // 27, so 150 is more than five of them.
            EXPECT_NEAR(count, 1000, 150) << value;
        }
    }
    // An empty or reversed range gives its minimum.
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(5, 3), 5);
    const int32_t lo = std::numeric_limits<int32_t>::min();
    const int32_t hi = std::numeric_limits<int32_t>::max();
    // The width of this range, 2^32 - 1, does not fit in an int32_t, so a span worked out in
    // signed 32-bit arithmetic would overflow.
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 100; ++i) {
        int32_t v = Random::range(lo, hi);
        EXPECT_LT(v, hi);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive) << "the whole span is used";
}

TEST(Random, FloatDrawsIncludeBothEndsAndNeverLeaveThem) {
    // With this seed both extreme 24-bit draws come up within the first 2^24 draws.
    struct Case {
        float min, max;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{-5.7f, 1.3f}, Case{2.0f, 3.0f}}) {
        Random::seed(42);
        bool sawMin = false;
        bool sawMax = false;
        for (int i = 0; i < (1 << 24) && !(sawMin && sawMax); ++i) {
            // The unit range goes through value(), the others through range(), so both are held to
            // the same closed bounds.
            const float v = c.min == 0.0f && c.max == 1.0f ? Random::value() : Random::range(c.min, c.max);
            if (v < c.min || v > c.max) {
                ADD_FAILURE() << "draw " << i << " is " << v << ", outside " << c.min << ".." << c.max;
                break;
            }
            // Compared exactly on purpose: rounding while scaling to -5.7..1.3 could stop just
            // short of an end or step past it.
            sawMin = sawMin || v == c.min;
            sawMax = sawMax || v == c.max;
        }
        EXPECT_TRUE(sawMin) << c.min << ".." << c.max;
        EXPECT_TRUE(sawMax) << c.min << ".." << c.max;
    }
    EXPECT_EQ(Random::range(-1.0f, -1.0f), -1.0f);
}

TEST(Random, InsideUnitSphereFillsTheBall) {
    Random::seed(5);
    std::array<int, 8> octants{};
    glm::vec3 sum(0.0f);
    float longest = 0.0f;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        glm::vec3 p = Random::insideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        longest = std::max(longest, glm::length(p));
        sum += p;
        // The three signs form an index from 0 to 7: x > 0, y <= 0, z > 0 counts in octant 1 + 4 =
        // 5.
        ++octants[(p.x > 0 ? 1 : 0) + (p.y > 0 ? 2 : 0) + (p.z > 0 ? 4 : 0)];
    }
    EXPECT_GT(longest, 0.99f);
    EXPECT_TRUE(coretest::near(sum / static_cast<float>(draws), glm::vec3(0.0f), 0.03f));
    for (int n : octants) {
        EXPECT_NEAR(n, draws / 8, draws / 40);
    }
}

// A point is drawn in one fixed order (z, y, x), whatever order the compiler gives a call's arguments,
// so a seed gives the same points in every build.
TEST(Random, PointsAreDrawnInAFixedOrder) {
    engine::RandomStream a(11);
    engine::RandomStream b(11);
    for (int i = 0; i < 50; ++i) {
        const glm::vec3 p = a.insideUnitSphere();
        glm::vec3 expected;
        do {
            expected.z = b.range(-1.0f, 1.0f);
            expected.y = b.range(-1.0f, 1.0f);
            expected.x = b.range(-1.0f, 1.0f);
        } while (glm::dot(expected, expected) > 1.0f);
        ASSERT_EQ(p, expected) << "draw " << i;
    }
}

} // namespace
