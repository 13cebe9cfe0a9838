#include <gtest/gtest.h>

#include "engine/core/base/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through captures; keep the runner's output readable.
    engine::Log::setConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
