/*
 * Checks list helpers that find the following element, shuffle, and draw at random, with or
 * without exclusions, a starting index or weights. Exact rules are tested with small fixed lists,
 * while randomness is tested by counting many draws and allowing a band around the expected share.
 * The helpers draw from the engine's shared generator, so the random tests seed it first to make
 * their counts repeatable. Empty input yields an empty value or index -1 rather than an error.
 */
#include "game/Utils/ListEx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/Random.h"

namespace {

using Utils::ListEx;

const std::vector<std::string> kAbc = {"a", "b", "c"};

// An element that is not in the list leads to the first one, while the last element has no
// successor and gives the empty value.
TEST(UtilsListEx, GetNext) {
    struct Case {
        const char* element;
        const char* next; // "" is the empty string, the element type's empty value
    };
    const Case cases[] = {{"a", "b"}, {"b", "c"}, {"c", ""}, {"x", "a"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ListEx::GetNext(kAbc, std::string(c.element)), c.next) << c.element;
    }

    // The first occurrence decides.
    const std::vector<int> dup = {5, 6, 5, 7};
    // Position 0 is used, giving 6; the second 5 would have given 7.
    EXPECT_EQ(ListEx::GetNext(dup, 5), 6);

    int a = 1, b = 2;
    const std::vector<int*> ptrs = {&a, &b};
    EXPECT_EQ(ListEx::GetNext(ptrs, &a), &b);
    // For pointers the empty value is null, returned both past the end and for an empty list.
    EXPECT_EQ(ListEx::GetNext(ptrs, &b), nullptr);

    EXPECT_EQ(ListEx::GetNext(std::vector<int*>{}, &a), nullptr);
}

// Only the last element behaves differently from the non-looping version: it leads back to the
// first.
TEST(UtilsListEx, GetNextInLoopWrapsToTheFirst) {
    struct Case {
        const char* element;
        const char* next;
    };
    const Case cases[] = {{"a", "b"}, {"b", "c"}, {"c", "a"}, {"x", "a"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ListEx::GetNextInLoop(kAbc, std::string(c.element)), c.next) << c.element;
    }
    // A single element is its own successor.
    EXPECT_EQ(ListEx::GetNextInLoop(std::vector<int>{4}, 4), 4);
    EXPECT_EQ(ListEx::GetNextInLoop(std::vector<int>{5, 6, 5, 7}, 5), 6);
    EXPECT_EQ(ListEx::GetNextInLoop(std::vector<std::string>{}, std::string("a")), "");
}

TEST(UtilsListEx, ShuffleIsAUniformPermutation) {
    // A fixed seed makes the counts the same on each run, so the limits below cannot fail
    // intermittently.
    engine::Random::seed(11);
    std::map<std::vector<int>, int> seen;
    const int trials = 60000;
    for (int i = 0; i < trials; ++i) {
        std::vector<int> v = {0, 1, 2};
        ListEx::Shuffle(v);
        ++seen[v];
    }
    // All six orders, each near 1/6 (the naive swap-with-any-index shuffle is off by over 10%).
    ASSERT_EQ(seen.size(), 6u);
    // Each order is expected 60000 / 6 = 10000 times, so the accepted band is 9500 to 10500.
    for (const auto& [order, count] : seen) {
        EXPECT_GT(count, trials / 6 * 95 / 100);
        EXPECT_LT(count, trials / 6 * 105 / 100);
    }

    std::vector<int> big(50);
    for (int i = 0; i < 50; ++i) {
        big[static_cast<size_t>(i)] = i;
    }
    std::vector<int> shuffled = big;
    ListEx::Shuffle(shuffled);
    // An unchanged order is possible in principle but has a chance of one in 50 factorial. Sorting
    // afterwards proves that nothing was lost or duplicated.
    EXPECT_NE(shuffled, big);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, big);
}

// The first number after seeding is recorded, then the same seed is used again around the
// shuffles. Getting that number afterwards proves that lists of zero or one element consume no
// random draws.
TEST(UtilsListEx, ShuffleLeavesShortListsAndTheGeneratorAlone) {
    engine::Random::seed(5);
    const uint32_t expectedNext = engine::Random::next();

    engine::Random::seed(5);
    std::vector<int> empty;
    std::vector<int> one = {9};
    ListEx::Shuffle(empty);
    ListEx::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{9});
    EXPECT_EQ(engine::Random::next(), expectedNext);
}

TEST(UtilsListEx, RandomElementCoversTheWholeList) {
    engine::Random::seed(3);
    std::map<std::string, int> seen;
    for (int i = 0; i < 3000; ++i) {
        ++seen[ListEx::RandomElement(kAbc)];
    }
    ASSERT_EQ(seen.size(), 3u);
    // Each of the three elements is expected about 1000 times in 3000 draws.
    for (const auto& [element, count] : seen) {
        EXPECT_GT(count, 850) << element;
        EXPECT_LT(count, 1150) << element;
    }
    EXPECT_EQ(ListEx::RandomElement(std::vector<std::string>{}), "");
}

TEST(UtilsListEx, RandomElementExceptCountsEveryOccurrence) {
    engine::Random::seed(7);
    const std::vector<int> list = {1, 2, 2, 3, 4};
    const std::vector<int> except = {1, 4};
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) {
        ++seen[ListEx::RandomElement(list, except)];
    }
    // The size is checked before indexing, because operator[] on a map adds missing keys.
    ASSERT_EQ(seen.size(), 2u);
    // The candidates left are 2, 2 and 3, so 2 should come up about 2000 times in 3000.
    EXPECT_GT(seen[2], 1800); // two of three candidates
    EXPECT_LT(seen[2], 2200);

    // Any container works; sets use their own lookup.
    const std::set<int> exceptSet = {1, 2, 3};
    const std::array<int, 3> exceptArray = {2, 3, 4};
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(ListEx::RandomElement(list, exceptSet), 4);
        EXPECT_EQ(ListEx::RandomElement(list, exceptArray), 1);
        EXPECT_EQ(ListEx::RandomElement(kAbc, std::vector<std::string>{"a", "c"}), "b");
    }

    // When everything is excluded the result is the element type's empty value; 0 is not in the
    // list, so it cannot be a real draw.
    EXPECT_EQ(ListEx::RandomElement(list, std::vector<int>{1, 2, 3, 4}), 0);
    EXPECT_EQ(ListEx::RandomElement(std::vector<int>{}, std::vector<int>{}), 0);
    std::set<int> all;
    for (int i = 0; i < 500; ++i) {
        all.insert(ListEx::RandomElement(list, std::vector<int>{}));
    }
    EXPECT_EQ(all, (std::set<int>{1, 2, 3, 4}));
}

// The start index wraps around the list size in both directions: with five elements, 7 becomes 2
// and -1 becomes 4. Each element equals its own index, so a drawn value shows directly where it
// came from.
TEST(UtilsListEx, RandomElementFromMinIndex) {
    engine::Random::seed(9);
    const std::vector<int> list = {0, 1, 2, 3, 4};
    struct Case {
        int32_t minIndex;
        int lowest; // smallest index that may be drawn; the last one is always possible
    };
    const Case cases[] = {
        {0, 0}, {3, 3}, {4, 4}, {5, 0}, {7, 2}, {-1, 4}, {-4, 1},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            seen.insert(ListEx::RandomElement(list, c.minIndex));
        }
        // The set is ordered, so its ends are the lowest and highest index drawn. The size check
        // then proves that nothing between them was missed.
        EXPECT_EQ(*seen.begin(), c.lowest) << c.minIndex;
        EXPECT_EQ(*seen.rbegin(), 4) << c.minIndex;
        EXPECT_EQ(seen.size(), static_cast<size_t>(5 - c.lowest)) << c.minIndex;
    }
    EXPECT_EQ(ListEx::RandomElement(std::vector<int>{}, 2), 0);
}

// Zero, negative and NaN weights are never chosen, and positive infinity wins outright over finite
// weights. With no usable weight the result is -1.
TEST(UtilsListEx, GetRandomWeightedIndexFixedOutcomes) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> weights;
        int32_t index; // the only possible result
    };
    const std::vector<Case> cases = {
        {{}, -1},
        {{0, 0, 0}, -1},
        {{-1, -2}, -1},
        {{nan, nan}, -1},
        {{1, inf, 5}, 1},
        {{inf, 2, inf}, 0}, // the first infinity wins
        {{nan, -1, inf}, 2},
        {{-1, 2}, 1},
        {{0, 0, 3}, 2},
        {{nan, 4}, 1},
        {{-inf, 1}, 1},
    };
    engine::Random::seed(13);
    for (size_t i = 0; i < cases.size(); ++i) {
        // Repeated draws show that the outcome does not depend on the random number.
        for (int draw = 0; draw < 200; ++draw) {
            ASSERT_EQ(ListEx::GetRandomWeightedIndex(&cases[i].weights), cases[i].index) << "case " << i;
        }
    }
    // Both ways of passing no weights, a null vector pointer and an empty span, give -1.
    EXPECT_EQ(ListEx::GetRandomWeightedIndex(nullptr), -1);
    EXPECT_EQ(ListEx::GetRandomWeightedIndex(std::span<const float>()), -1);
}

TEST(UtilsListEx, GetRandomWeightedIndexFollowsTheWeights) {
    engine::Random::seed(17);
    const std::array<float, 2> oneToThree = {1.0f, 3.0f};
    int ones = 0;
    for (int i = 0; i < 10000; ++i) {
        int32_t index = ListEx::GetRandomWeightedIndex(oneToThree);
        ASSERT_TRUE(index == 0 || index == 1);
        // The index is 0 or 1, so adding it counts how often the second entry was picked. Its
        // share is 3 / (1 + 3), or about 7500 of 10000.
        ones += index;
    }
    EXPECT_GT(ones, 7200);
    EXPECT_LT(ones, 7800);

    // Weights that are skipped do not dilute the others.
    const std::vector<float> gaps = {2.0f, std::numeric_limits<float>::quiet_NaN(), -5.0f, 0.0f, 2.0f};
    int first = 0;
    for (int i = 0; i < 4000; ++i) {
        int32_t index = ListEx::GetRandomWeightedIndex(gaps);
        ASSERT_TRUE(index == 0 || index == 4);
        first += index == 0 ? 1 : 0;
    }
    // The usable total is 2 + 2, so the first entry should take about half of the 4000 draws. A
    // NaN added to the total would spoil this.
    EXPECT_GT(first, 1800);
    EXPECT_LT(first, 2200);
}

} // namespace
