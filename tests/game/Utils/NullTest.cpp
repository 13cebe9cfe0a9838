/*
 * Checks that the null helpers judge a pointer by its address, so one to a zero int counts as
 * present.
 */
#include "game/Utils/Null.h"

#include <gtest/gtest.h>

namespace {

using Utils::Null;

TEST(UtilsNull, ComparesTheReferenceOnly) {
    int value = 0;
    const int* none = nullptr;
    EXPECT_TRUE(Null::Is(none));
    EXPECT_FALSE(Null::IsNot(none));
    EXPECT_FALSE(Null::Is(&value));
    EXPECT_TRUE(Null::IsNot(&value));
}

} // namespace
