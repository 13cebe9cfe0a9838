#pragma once

#include <gtest/gtest.h>

#include "engine/core/base/Contract.h"

// A contract failure stops a debug build where it happens. Release builds log it and take the caller's
// fallback, which a test of the trap cannot observe, so there the test is skipped.
#define EXPECT_CONTRACT_DEATH(statement, regex)                                                              \
    do {                                                                                                     \
        if (!::engine::Contract::traps()) {                                                                  \
            GTEST_SKIP() << "release builds log contract failures and go on";                                \
        }                                                                                                    \
        EXPECT_DEATH(statement, regex);                                                                      \
    } while (0)
