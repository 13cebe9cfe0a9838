/*
 * Checks which argument lists CommandLine::parse accepts, which fields they set and which message
 * a refusal leaves. Accepted lists are read back field by field, defaults included; refused ones
 * mostly sit in tables that pair the arguments with a piece of the expected error. The result is
 * an optional that is empty on refusal, so tests assert it before they read its fields. Nothing is
 * shared between tests: each has its own error string.
 */
#include "CommandLine.h"

#include <cstdint>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/WallClock.h"

namespace {

using ::testing::HasSubstr;

// Takes the list by value, so a test can pass a braced list or a table row's vector alike.
std::optional<CommandLine> parse(std::vector<std::string> args, std::string& error) {
    return CommandLine::parse(args, error);
}

TEST(CommandLine, WindowSafeAreaAndScreenshotOptions) {
    std::string error;
    auto cl =
        parse({"--window", "720x1280", "--safe-area", "0,88,0,34", "--screenshot", "out/last.png"}, error);
    // An assertion and not an expectation, because the lines below dereference cl and an empty
    // optional must not be read.
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->windowWidth, 720);
    EXPECT_EQ(cl->windowHeight, 1280);
    // The two nonzero insets differ, so a swap of the second and the fourth would show here.
    EXPECT_THAT(cl->safeArea, ::testing::ElementsAre(0, 88, 0, 34));
    EXPECT_EQ(cl->screenshot, "out/last.png");
    EXPECT_FALSE(cl->framesGiven); // a window runs until it is closed

    // Only --frames is given, so the window size and the insets read below are the defaults.
    auto defaults = parse({"--frames", "5"}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->windowWidth, 540);
    EXPECT_EQ(defaults->windowHeight, 960);
    EXPECT_THAT(defaults->safeArea, ::testing::ElementsAre(0, 0, 0, 0));
    EXPECT_TRUE(defaults->framesGiven);
}

TEST(CommandLine, BadWindowOptionsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Two kinds of refusal are told apart: an option that ends the list has no value at all, while
    // a value that is there but does not fit gets the option's own message. The sizes tried have
    // one number, a zero width, three numbers and no numbers; the insets are too few, negative and
    // too many.
    const Case cases[] = {
        {{"--window", "540"}, "--window needs a size WIDTHxHEIGHT"},
        {{"--window", "0x960"}, "--window needs a size WIDTHxHEIGHT"},
        {{"--window", "540x960x2"}, "--window needs a size WIDTHxHEIGHT"},
        {{"--window", "axb"}, "--window needs a size WIDTHxHEIGHT"},
        {{"--window"}, "--window needs a value"},
        {{"--safe-area", "1,2,3"}, "--safe-area needs four insets"},
        {{"--safe-area", "1,2,3,-4"}, "--safe-area needs four insets"},
        {{"--safe-area", "1,2,3,4,5"}, "--safe-area needs four insets"},
        {{"--screenshot", ""}, "--screenshot needs a file"},
    };
    for (const Case& c : cases) {
        // A new string for each row, so a message left by the row before cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.args[0];
        EXPECT_THAT(error, HasSubstr(c.error)) << c.args[0];
    }
}

TEST(CommandLine, LevelNamesASceneAndGoesWithTheOtherFlags) {
    std::string error;
    // --headless is not among these arguments, yet the field is expected to be true: the other
    // options bring it about.
    auto cl = CommandLine::parse({"--level", "Playground", "--script", "s.txt", "--frames", "5"}, error);
    ASSERT_TRUE(cl) << error;
    EXPECT_EQ(cl->level, "Playground");
    EXPECT_EQ(cl->script, "s.txt");
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->frames, 5);

    auto plain = CommandLine::parse({"--headless"}, error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->level, "") << "no level: the saved one plays";
    EXPECT_FALSE(plain->autoplay);

    auto bot = CommandLine::parse({"--autoplay", "--level", "Level3", "--headless"}, error);
    ASSERT_TRUE(bot) << error;
    EXPECT_TRUE(bot->autoplay);
    EXPECT_EQ(bot->level, "Level3");
}

TEST(CommandLine, ALevelWithoutANameIsRefused) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--level"}, std::vector<std::string>{"--level", ""}}) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(args, error));
        // The list's length tells the two cases apart: one element means no value follows, two
        // mean the value is there but empty.
        EXPECT_EQ(error, args.size() == 1 ? "--level needs a value" : "--level needs a scene name");
    }
}

TEST(CommandLine, RecordAndReplayTakeAFileAndAGivenSeedIsKnownAsGiven) {
    std::string error;
    // Recording leaves replay empty, and seedGiven tells whether --seed was on the command line,
    // whatever number the seed has.
    auto rec = parse({"--record", "run.rec", "--level", "Level1", "--headless"}, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->record, "run.rec");
    EXPECT_EQ(rec->replay, "");
    EXPECT_FALSE(rec->seedGiven) << "the default seed is not a given one";

    auto rep = parse({"--replay", "run.rec", "--seed", "1", "--frames", "30"}, error);
    ASSERT_TRUE(rep) << error;
    EXPECT_EQ(rep->replay, "run.rec");
    EXPECT_TRUE(rep->seedGiven);
    EXPECT_FALSE(rep->headless) << "a replay may be watched in a window";

    auto scripted = parse({"--script", "s.txt", "--record", "s.rec"}, error);
    ASSERT_TRUE(scripted) << "a script's run is recorded like any other: " << error;
}

TEST(CommandLine, BadRecordAndReplayOptionsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // --replay with --script is tried in both orders, so the refusal must not depend on which
    // option is read first. Recording and replaying exclude each other, and a replay also refuses
    // the bot and a pinned clock.
    const Case cases[] = {
        {{"--record"}, "--record needs a value"},
        {{"--replay"}, "--replay needs a value"},
        {{"--record", ""}, "--record needs a file"},
        {{"--replay", ""}, "--replay needs a file"},
        {{"--record", "a.rec", "--replay", "b.rec"}, "--record and --replay cannot go together"},
        {{"--replay", "b.rec", "--script", "s.txt"},
         "--replay plays the recorded input and takes no --script"},
        {{"--script", "s.txt", "--replay", "b.rec"}, "takes no --script"},
        {{"--autoplay", "--replay", "b.rec"}, "takes no --autoplay"},
        {{"--clock", "2027-01-04T12:00:00", "--replay", "b.rec"}, "takes no --clock"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.args[0];
        EXPECT_THAT(error, HasSubstr(c.error)) << c.args[0];
    }
}

TEST(CommandLine, ClockPinsTheCalendarsStartToAUtcDateAndTime) {
    // Expected ticks are the Unix epoch's ticks plus the seconds since 1970 times the ticks in a
    // second. For 2027-01-04T12:00:00 that is 20822 days of 86400 seconds plus 43200, which makes
    // 1799064000. The sums need 64 bits, as the seconds up to the year 9999 alone pass 32.
    constexpr int64_t second = engine::WallClock::ticksPerSecond;
    constexpr int64_t epoch = engine::WallClock::unixEpochTicks;
    // value, the UTC ticks it starts the clock at
    const struct {
        const char* value;
        int64_t ticks;
    } good[] = {
        {"2027-01-04T12:00:00", epoch + 1799064000 * second},
        {"2027-01-04T12:00:00Z", epoch + 1799064000 * second},
        {"1970-01-01T00:00:00", epoch},
        {"2024-02-29T23:59:59", epoch + 1709251199 * second},
        {"9999-12-31T23:59:59", epoch + 253402300799 * second},
    };
    for (const auto& c : good) {
        std::string error;
        auto cl = parse({"--clock", c.value}, error);
        ASSERT_TRUE(cl) << c.value << ": " << error;
        EXPECT_EQ(cl->clock, c.ticks) << c.value;
    }
    std::string error;
    EXPECT_FALSE(parse({"--headless"}, error)->clock) << "the real time unless given";

    // The first rows have the wrong shape: no time, a space for the T, single digits, no seconds,
    // a fraction, an offset, a small t, a sign. The later ones have the right shape but name no
    // such moment, like 29 February in 2027, which is no leap year, or hour 24. The last is one
    // second before the earliest accepted start.
    const char* bad[] = {
        "",
        "now",
        "1799064000",
        "2027-01-04",
        "2027-01-04 12:00:00",
        "2027-1-4T12:00:00",
        "2027-01-04T12:00",
        "2027-01-04T12:00:00.5",
        "2027-01-04T12:00:00+01:00",
        "2027-01-04t12:00:00",
        "+027-01-04T12:00:00",
        "2027-02-29T00:00:00",
        "2027-13-01T00:00:00",
        "2027-00-10T00:00:00",
        "2027-01-04T24:00:00",
        "2027-01-04T12:60:00",
        "2027-01-04T12:00:60",
        "1969-12-31T23:59:59",
    };
    for (const char* value : bad) {
        error.clear();
        EXPECT_FALSE(parse({"--clock", value}, error)) << value;
        EXPECT_THAT(error, HasSubstr("--clock needs a UTC date and time YYYY-MM-DDTHH:MM:SS")) << value;
    }
    // Without a value the date format is never reached, so the message is the general one,
    // compared whole.
    EXPECT_FALSE(parse({"--clock"}, error));
    EXPECT_EQ(error, "--clock needs a value");
}

} // namespace
