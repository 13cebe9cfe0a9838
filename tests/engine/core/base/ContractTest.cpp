#include <gtest/gtest.h>

#include "support/ContractDeath.h"

#include "engine/core/base/Contract.h"
#include "engine/core/base/Log.h"

using namespace engine;

namespace {

int checkedIndex(int index, int count) {
    if (!ENGINE_CHECK(index >= 0 && index < count, "index out of range")) {
        return -1;
    }
    return index;
}

} // namespace

TEST(Contract, AHeldConditionIsSilentAndPassesThrough) {
    LogCapture log;
    EXPECT_EQ(checkedIndex(2, 3), 2);
    EXPECT_TRUE(log.lines().empty());
}

// Debug builds (the suite's) stop at the broken invariant, with the message, the condition and the site.
TEST(ContractDeathTest, ABrokenConditionTrapsInDebugBuildsWithItsMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_CONTRACT_DEATH(
        checkedIndex(3, 3),
        "Contract: index out of range \\(index >= 0 && index < count\\) at .*ContractTest.cpp");
}
