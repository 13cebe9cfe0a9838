/*
 * Checks who receives a log line and for how long. Captures nest, and each collects whatever is
 * written during its lifetime; sinks receive lines until they are removed by id. A capture also
 * mutes the console, and the outermost one restores the earlier setting when it ends.
 */
#include "engine/core/base/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;

TEST(Log, CapturesCollectWhatIsWrittenWhileTheyLive) {
    Log::info("before");
    LogCapture outer;
    Log::info("one");
    {
        LogCapture inner;
        Log::warning("two");
        Log::error("three");
        EXPECT_THAT(inner.texts(), ElementsAre("two", "three"));
        EXPECT_EQ(inner.count(LogLevel::Error), 1u);
        EXPECT_EQ(inner.count(LogLevel::Info), 0u);
    }
    Log::error("four");
    // The inner capture does not take lines away from the outer one: "two" and "three" are in
    // both.
    EXPECT_THAT(outer.texts(), ElementsAre("one", "two", "three", "four"));
    EXPECT_EQ(outer.lines()[1].level, LogLevel::Warning);
    // Part of a line is enough for a match: "hre" is found in "three".
    EXPECT_TRUE(outer.contains("hre"));
    EXPECT_FALSE(outer.contains("before"));
    EXPECT_EQ(outer.count(LogLevel::Error), 2u);
    outer.clear();
    EXPECT_TRUE(outer.lines().empty());
}

TEST(Log, CapturesMuteTheConsoleAndRestoreIt) {
    // The console flag is global, so it is saved here and put back at the end.
    const bool was = Log::consoleEnabled();
    Log::setConsoleEnabled(true);
    {
        LogCapture capture;
        EXPECT_FALSE(Log::consoleEnabled());
        {
            LogCapture nested;
            EXPECT_FALSE(Log::consoleEnabled());
        }
        EXPECT_FALSE(Log::consoleEnabled()) << "the outer capture still mutes it";
    }
    EXPECT_TRUE(Log::consoleEnabled());
    Log::setConsoleEnabled(false);
    {
        // The console is already off, and neither creating nor ending this capture may switch it
        // on.
        LogCapture loud(false);
        EXPECT_FALSE(Log::consoleEnabled());
    }
    EXPECT_FALSE(Log::consoleEnabled());
    Log::setConsoleEnabled(was);
}

TEST(Log, SinksReceiveEveryLineUntilRemoved) {
    std::vector<std::pair<LogLevel, std::string>> seen;
    // The sink refers to seen and copies each text into it, because a string_view does not own its
    // characters.
    const int id =
        Log::addSink([&](LogLevel level, std::string_view text) { seen.emplace_back(level, text); });
    Log::warning("w");
    Log::removeSink(id);
    Log::info("not seen");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, LogLevel::Warning);
    EXPECT_EQ(seen[0].second, "w");
}

} // namespace
