/*
 * Checks integer helpers that build ordinal text, shorten large numbers with K and M suffixes, and
 * remap through float arithmetic. The tables concentrate on the values where the output changes
 * form and on the limits of the 32-bit range. The group separator is static state shared by all
 * formatting calls, so the tests that use it run in a fixture that restores the comma.
 */
#include "game/Utils/IntEx.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

namespace {

using Utils::IntEx;

// Zero and negatives get no suffix. For positive numbers the last two digits are checked before
// the last one: 1012 ends in 12 and takes "th", while 1021 ends in 21 and takes "st".
TEST(UtilsIntEx, ToOrdinal) {
    struct Case {
        int32_t num;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {-3, "-3"},
        {-11, "-11"},
        {INT_MIN, "-2147483648"},
        {1, "1st"},
        {2, "2nd"},
        {3, "3rd"},
        {4, "4th"},
        {10, "10th"},
        {11, "11th"},
        {12, "12th"},
        {13, "13th"},
        {21, "21st"},
        {22, "22nd"},
        {23, "23rd"},
        {101, "101st"},
        {111, "111th"},
        {112, "112th"},
        {113, "113th"},
        {1011, "1011th"},
        {1012, "1012th"},
        {1021, "1021st"},
        {INT_MAX, "2147483647th"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntEx::ToOrdinal(c.num), c.text) << c.num;
    }
}

class UtilsIntExGrouping : public ::testing::Test {
protected:
    // Without this, a separator set by one test would leak into the next test's expected texts.
    void TearDown() override { IntEx::SetGroupSeparator(","); }
};

// Only the signed value is compared with the limits, so every negative number stays in the
// ungrouped-suffix-free first form. Larger values use truncating division: 1234567 / 1000 = 1234,
// shown as 1,234K.
TEST_F(UtilsIntExGrouping, KiloFormatPicksTheFirstMatchingRow) {
    struct Case {
        int32_t num;
        const char* text;
    };
    const Case cases[] = {
        // below ten thousand: grouped, negatives included
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {9999, "9,999"},
        {-999, "-999"},
        {-1500, "-1,500"},
        {-1000000, "-1,000,000"},
        {INT_MIN, "-2,147,483,648"},
        // thousands, plain below 100K and grouped above; the remainder is dropped
        {10000, "10K"},
        {10999, "10K"},
        {12345, "12K"},
        {99999, "99K"},
        {100000, "100K"},
        {1234567, "1,234K"},
        {9999999, "9,999K"},
        // millions, likewise
        {10000000, "10M"},
        {12345678, "12M"},
        {99999999, "99M"},
        {100000000, "100M"},
        {999999999, "999M"},
        {1234567890, "1,234M"},
        {INT_MAX, "2,147M"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntEx::KiloFormat(c.num), c.text) << c.num;
    }
}

TEST_F(UtilsIntExGrouping, SeparatorIsConfigurable) {
    IntEx::SetGroupSeparator(".");
    EXPECT_EQ(IntEx::KiloFormat(9999), "9.999");
    EXPECT_EQ(IntEx::KiloFormat(1234567890), "1.234M");
    // The shortened figure 12 has no thousands group, so the separator does not appear.
    EXPECT_EQ(IntEx::KiloFormat(12345), "12K");

    // The separator is inserted as a whole string, so it must not be treated as a single char.
    IntEx::SetGroupSeparator("\u202F"); // narrow no-break space, several bytes long
    EXPECT_EQ(IntEx::KiloFormat(-1234567), "-1\u202F234\u202F567");

    // An empty separator joins the digits, which also covers grouping the smallest integer.
    IntEx::SetGroupSeparator("");
    EXPECT_EQ(IntEx::KiloFormat(INT_MIN), "-2147483648");
}

// The fraction is computed in float: 3 of 0..4 is 0.75, where integer division would give 0.
// Clamping is off unless requested.
TEST(UtilsIntEx, RemapConvertsTheValueToFloat) {
    EXPECT_FLOAT_EQ(IntEx::Remap(5, 0, 10, 100, 200), 150.0f);
    EXPECT_FLOAT_EQ(IntEx::Remap(3, 0, 4, 0, 1), 0.75f); // no integer division
    EXPECT_FLOAT_EQ(IntEx::Remap(20, 0, 10, 100, 200), 300.0f);
    EXPECT_FLOAT_EQ(IntEx::Remap(20, 0, 10, 100, 200, true), 200.0f);
    // This variant always limits the result: -5 falls below the range and gives 0, 50 lies above
    // it and gives 1.
    EXPECT_FLOAT_EQ(IntEx::Remap01(-5, 0, 10), 0.0f);
    EXPECT_FLOAT_EQ(IntEx::Remap01(1, 0, 4), 0.25f);
    EXPECT_FLOAT_EQ(IntEx::Remap01(50, 0, 10), 1.0f);
}

} // namespace
