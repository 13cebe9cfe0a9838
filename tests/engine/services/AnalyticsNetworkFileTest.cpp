/*
 * Sends analytics events to a file in a temporary folder and reads the file back, as raw text or
 * as one parsed JSON object per line. The wall clock is set by hand to kStart and moves only when
 * a test advances it, so the time stamps can be compared exactly. The tests read straight after
 * each call, so they need an event to be in the file by the time the call returns. Besides the
 * format, they cover appending to an earlier file, an unfinished last line and writes that fail.
 */
#include "engine/services/AnalyticsNetworkFile.h"

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/base/WallClock.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

namespace {

using engine::AnalyticsNetwork;
using engine::AnalyticsNetworkFile;
using engine::WallClock;
using nlohmann::json;

// 2021-03-04 05:06:07.250 UTC.
constexpr int64_t kStart =
    WallClock::unixEpochTicks + int64_t{1614834367} * WallClock::ticksPerSecond + 2'500'000;

// A final line end adds no empty line, and an unfinished last line still counts: "a\nb" and
// "a\nb\n" both give two lines. Whether the text ends in a line end must therefore be checked
// separately.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class AnalyticsNetworkFileTest : public ::testing::Test {
protected:
    void SetUp() override { WallClock::useManual(kStart); }
    // The manual clock is set through static calls and would otherwise stay in force for tests
    // outside this fixture.
    void TearDown() override { WallClock::useSystem(); }

    std::string text() const { return folder.readOr("analytics-events.jsonl", ""); }
    // json::parse throws on a malformed line, so a test that calls this also requires each line to
    // be whole. The test with a cut line uses linesOf instead.
    std::vector<json> parsed() const {
        std::vector<json> out;
        for (const std::string& line : linesOf(text())) {
            out.push_back(json::parse(line));
        }
        return out;
    }

    // Must stay above the network, whose initialiser takes its path from this folder; it is also
    // destroyed after the network.
    testing_support::TempFolder folder{testing_support::TempFolder::Role::Plain, "analytics"};
    AnalyticsNetworkFile network{folder.path() / "analytics-events.jsonl"};
};

TEST_F(AnalyticsNetworkFileTest, EveryEventIsOneJsonLineWithTimeKindAndFields) {
    using Status = AnalyticsNetwork::ProgressionStatus;
    using Flow = AnalyticsNetwork::FlowType;
    network.initialise();
    network.progressionEvent(Status::Start, "Level 3");
    // Moves the stamp from 07.250 to 08.750, which shows that the time is taken at each event and
    // not once at the start.
    WallClock::advanceSeconds(1.5);
    // Without a value the "value" key is left out, unlike the NaN below, which keeps the key.
    network.designEvent("GameLaunched", std::nullopt);
    network.designEvent("Session:0:Started", 0.1f);
    network.designEvent("Levels:3:Completed", 90.0f);
    // The line end in the name has to be escaped, or this one event would be split over two lines
    // and neither would parse.
    network.designEvent("quote \" backslash \\ line\nend", std::numeric_limits<float>::quiet_NaN());
    network.resourceEvent(Flow::Sink, "Gems", 3.0f, "Shop", "Hat");
    network.progressionEvent(Status::Undefined, "Level 0");

    const std::string t0 = "2021-03-04T05:06:07.250Z";
    const std::string t1 = "2021-03-04T05:06:08.750Z";
    const std::vector<json> expected = {
        {{"time", t0}, {"kind", "initialise"}},
        {{"time", t0}, {"kind", "progression"}, {"status", "Start"}, {"progression01", "Level 3"}},
        {{"time", t1}, {"kind", "design"}, {"name", "GameLaunched"}},
        // The float's shortest text, not its binary expansion 0.10000000149011612.
        {{"time", t1}, {"kind", "design"}, {"name", "Session:0:Started"}, {"value", 0.1}},
        {{"time", t1}, {"kind", "design"}, {"name", "Levels:3:Completed"}, {"value", 90}},
        // JSON has no NaN: the value is there, as null.
        {{"time", t1}, {"kind", "design"}, {"name", "quote \" backslash \\ line\nend"}, {"value", nullptr}},
        {{"time", t1},
         {"kind", "resource"},
         {"flow", "Sink"},
         {"currency", "Gems"},
         {"amount", 3},
         {"itemType", "Shop"},
         {"itemId", "Hat"}},
        {{"time", t1}, {"kind", "progression"}, {"status", "Undefined"}, {"progression01", "Level 0"}},
    };
    // Compares content only: key order does not matter to parsed objects, and 90 equals 90.0. The
    // exact text is left to the check that follows.
    EXPECT_EQ(parsed(), expected);
    // The raw text: compact, time and kind first, one line end per event.
    EXPECT_EQ(
        linesOf(text()).at(3),
        R"({"time":"2021-03-04T05:06:08.750Z","kind":"design","name":"Session:0:Started","value":0.1})");
    EXPECT_EQ(text().back(), '\n');
}

TEST_F(AnalyticsNetworkFileTest, ALaterRunAppendsAndLeavesEarlierLinesAsTheyWere) {
    network.designEvent("Session:0:Started", 0.0f);
    network.designEvent("Session:0:Played", 12.5f);
    const std::string firstRun = text();

    // A second object on the same path plays the later run; opening it must not empty the file.
    AnalyticsNetworkFile nextRun(folder.path() / "analytics-events.jsonl");
    nextRun.designEvent("Session:1:Started", 3.0f);

    // The whole earlier text must be an unchanged prefix. The later checks would not notice a line
    // rewritten with the same meaning.
    ASSERT_EQ(text().substr(0, firstRun.size()), firstRun);
    const std::vector<json> lines = parsed();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]["name"], "Session:1:Started");
}

TEST_F(AnalyticsNetworkFileTest, ALineCutShortByACrashDoesNotSwallowTheNextEvent) {
    // The second line breaks off without a line end. The network was built before this text
    // existed, so the broken end has to be noticed when the event is written, not at construction.
    folder.write("analytics-events.jsonl", "{\"time\":\"2021-03-04T05:06:07.250Z\"}\n{\"time\":\"20");
    network.designEvent("GameLaunched", std::nullopt);

    const std::vector<std::string> lines = linesOf(text());
    // One whole line, the broken one and the new event. Without a line end put in first, the event
    // would be glued to the fragment, giving two lines, the last unreadable.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"time\":\"20");
    EXPECT_EQ(json::parse(lines[2])["name"], "GameLaunched");
}

TEST_F(AnalyticsNetworkFileTest, AWriteThatRunsOutOfSpaceLeavesNoPartOfItsLine) {
    network.designEvent("Session:0:Started", 0.0f);
    const std::string before = text();
    engine::LogCapture log;
    {
        // Leaves room for 20 bytes, fewer than the line needs: a partial write would stop after
        // {"time":"2021-03-04T. The limit lasts until the end of this scope.
        testing_support::FileSizeLimit full(before.size() + 20);
        network.designEvent("Session:0:Played", 12.5f);
    }
    EXPECT_EQ(text(), before);
    EXPECT_TRUE(log.contains("Analytics: cannot append to "));

    // The same object writes again once there is room. Two lines in all show that the failed event
    // was dropped, not kept for a later try.
    network.designEvent("Session:1:Started", 3.0f);
    const std::vector<json> lines = parsed();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "Session:1:Started");
}

TEST_F(AnalyticsNetworkFileTest, AnUnwritableFileIsLoggedAndTheEventDropped) {
    // A folder where the file should be.
    AnalyticsNetworkFile blocked(folder.path());
    // Starts after the object is built, so the single error counted below comes from the event.
    engine::LogCapture log;
    blocked.designEvent("GameLaunched", std::nullopt);
    ASSERT_EQ(log.count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains("Analytics: cannot append to " + folder.path().string()));
}

TEST(AnalyticsNetworkFileTimestamp, IsoUtcWithMilliseconds) {
    const int64_t second = WallClock::ticksPerSecond;
    struct Case {
        int64_t ticks;
        const char* text;
    };
    // Ticks count from the start of year 1, ten million to the second. Digits below a millisecond
    // are cut off, not rounded: 9,999,999 ticks are 0.9999999 s and give .999, where rounding
    // would carry the leap-day case over into 1 March.
    const Case cases[] = {
        {0, "0001-01-01T00:00:00.000Z"},
        {WallClock::unixEpochTicks, "1970-01-01T00:00:00.000Z"},
        // Before 1970 the milliseconds count down from the previous second, not up from the next one.
        {WallClock::unixEpochTicks - 1, "1969-12-31T23:59:59.999Z"},
        {WallClock::unixEpochTicks + int64_t{1709251199} * second + 9'999'999, "2024-02-29T23:59:59.999Z"},
        {kStart, "2021-03-04T05:06:07.250Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnalyticsNetworkFile::isoTimestamp(c.ticks), c.text) << c.ticks;
    }
}

} // namespace
