/*
 * Checks the analytics model's stored times: their start values, the durations computed from them,
 * and what a save and load does to them. Durations come from the difference between the manual
 * wall clock and a stored tick count, so they are exact. Saving and loading go through SaveMeEx
 * into a temporary data folder, in a file named after the model. Values that cannot be real times
 * are put back to their start values on loading, so the computed durations stay finite.
 */
#include "game/Kernel/Analysis/AnalyticsModel.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/base/WallClock.h"
#include "engine/core/data/UnreadableFiles.h"
#include "game/Kernel/SaveMeEx.h"
#include "support/TempDataFolder.h"

namespace {

using engine::WallClock;
using Kernel::Analysis::AnalyticsModel;

constexpr int64_t kSecond = WallClock::ticksPerSecond;
// A fixed present moment in wall-clock ticks, written as seconds after the Unix epoch. The braces
// force 64-bit arithmetic, as the product does not fit 32 bits.
constexpr int64_t kNow = WallClock::unixEpochTicks + int64_t{1614834367} * kSecond;

class AnalyticsModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        WallClock::useManual(kNow);
        // The name decides the save file, AnalyticsModel.save, and starts the log messages, so it
        // has to be set before saving or loading.
        model.setName("AnalyticsModel");
    }
    void TearDown() override { WallClock::useSystem(); }

    testing_support::TempDataFolder folder;
    AnalyticsModel model;
};

TEST_F(AnalyticsModelTest, ResetPutsTheStartValuesBack) {
    // Each field first gets a value unlike its start value, so a field that Reset forgot would
    // fail its check.
    model.GameLauched = model.CurrentLevelStarted = model.FirstTakenRewardedEver = true;
    model.GameLauchedTime = model.LastOnlineTime = model.SessionStartTime = model.CurrentLevelStartTime = 5;
    model.NumSessions = 7;
    model.CurrentLevelTotalPlaytime = 1.5;
    model.Reset();
    EXPECT_FALSE(model.GameLauched);
    EXPECT_EQ(model.GameLauchedTime, 0);
    EXPECT_EQ(model.NumSessions, 0);
    EXPECT_EQ(model.LastOnlineTime, 0);
    // A session start uses -1 for none recorded, while the other times use 0.
    EXPECT_EQ(model.SessionStartTime, -1);
    EXPECT_FALSE(model.CurrentLevelStarted);
    EXPECT_EQ(model.CurrentLevelStartTime, 0);
    EXPECT_EQ(model.CurrentLevelTotalPlaytime, 0.0);
    EXPECT_FALSE(model.FirstTakenRewardedEver);
}

TEST_F(AnalyticsModelTest, TimesAreMeasuredFromTheLocalClockAndZeroWhileNothingIsRecorded) {
    // (LastOnlineTime, SessionStartTime, OfflineTimeMinutes, SessionLength)
    struct Case {
        int64_t lastOnline;
        int64_t sessionStart;
        double offlineMinutes;
        double sessionLength;
    };
    // Both -1 and 0 count as no session, and 0 as never online, so the result is zero and not the
    // whole span since tick 0. In the last row 90 seconds give 1.5 minutes offline, and 425 tenths
    // of a second give a session of 42.5 seconds.
    const Case cases[] = {
        {0, -1, 0.0, 0.0},
        {0, 0, 0.0, 0.0},
        {kNow - 90 * kSecond, kNow - 425 * kSecond / 10, 1.5, 42.5},
    };
    for (const Case& c : cases) {
        model.LastOnlineTime = c.lastOnline;
        model.SessionStartTime = c.sessionStart;
        EXPECT_DOUBLE_EQ(model.OfflineTimeMinutes(), c.offlineMinutes) << c.lastOnline;
        EXPECT_DOUBLE_EQ(model.SessionLength(), c.sessionLength) << c.sessionStart;
    }
    model.GameLauchedTime = kNow - 3 * kSecond;
    EXPECT_DOUBLE_EQ(model.TotalGameplayTimeSinceFirstLaunch(), 3.0);
    // Nothing in the model changes here; the result grows from 3 to 5 because it is computed from
    // the clock at each call.
    WallClock::advanceSeconds(2);
    EXPECT_DOUBLE_EQ(model.TotalGameplayTimeSinceFirstLaunch(), 5.0);
}

TEST_F(AnalyticsModelTest, ASessionStartOfZeroIsNotWrittenAndLoadsAsNoneRecorded) {
    model.NumSessions = 3;
    model.SessionStartTime = 0;
    ASSERT_TRUE(Kernel::SaveMeEx::SaveMe(model));
    // The exact text shows that fields holding zero or false are left out. A session start of 0 is
    // therefore lost on saving, although its start value is -1.
    EXPECT_EQ(folder.readOr("AnalyticsModel.save"), R"({"NumSessions":3})");
    AnalyticsModel loaded;
    loaded.setName("AnalyticsModel");
    Kernel::SaveMeEx::LoadMe(loaded);
    EXPECT_EQ(loaded.NumSessions, 3);
    // The file has no such field, so the start value stands. Code must not rely on 0 surviving a
    // save and load; both values mean no session.
    EXPECT_EQ(loaded.SessionStartTime, -1);
}

} // namespace

TEST_F(AnalyticsModelTest, ImpossibleLoadedTimesReadAsNotRecorded) {
    // (field, its text in the model file, what loading leaves in it)
    struct Case {
        const char* field;
        std::string text;
        // A double, so that one table can hold both the tick counts and the playtime.
        double loaded;
    };
    // One tick past the end of the clock's range, and below it one tick before the Unix epoch: the
    // nearest values on either side that must be refused.
    const std::string tooLate = std::to_string(WallClock::lastTick + 1);
    const std::string before1970 = std::to_string(WallClock::unixEpochTicks - 1);
    const Case cases[] = {
        {"LastOnlineTime", "-9223372036854775808", 0},
        {"LastOnlineTime", "9223372036854775807", 0},
        {"LastOnlineTime", before1970, 0},
        {"SessionStartTime", "-9223372036854775808", -1},
        {"SessionStartTime", tooLate, -1},
        {"GameLauchedTime", "-9223372036854775808", 0},
        {"GameLauchedTime", tooLate, 0},
        {"CurrentLevelStartTime", "-9223372036854775808", 0},
        {"CurrentLevelTotalPlaytime", "-1.5", 0},
        {"CurrentLevelTotalPlaytime", "1e300", 0},
        {"CurrentLevelTotalPlaytime", "NaN", 0},
        {"LastOnlineTime", std::to_string(kNow - 90 * kSecond), static_cast<double>(kNow - 90 * kSecond)},
        {"CurrentLevelTotalPlaytime", "12.5", 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        // The value is written without quotes, so NaN lands in the file as a bare word and the
        // large integers keep all their digits.
        folder.write("AnalyticsModel.save", "{\"" + std::string(c.field) + "\":" + c.text + "}");
        engine::LogCapture log;
        Kernel::SaveMeEx::LoadMe(model);
        const engine::Value value = AnalyticsModel::staticType().findField(c.field)->get(model);
        // The playtime is stored as a double and the times as 64-bit integers. A large tick count
        // may be rounded here, but the expected value went through the same conversion, so the two
        // still compare equal.
        const double loaded =
            value.tryAs<double>() ? *value.tryAs<double>() : static_cast<double>(*value.tryAs<int64_t>());
        EXPECT_EQ(loaded, c.loaded);
        // The accepted values in the table are neither 0 nor -1, so an expected 0 or -1 means that
        // loading replaced the value and logged the field's name.
        const bool putBack = c.loaded == 0 || c.loaded == -1;
        EXPECT_EQ(log.contains(std::string("AnalyticsModel: ") + c.field), putBack);
        // The file keeps what the model put back until a save sets it aside; a clean load forgets it.
        EXPECT_EQ(engine::UnreadableFiles::isRemembered(folder.path() / "AnalyticsModel.save"), putBack);
        // Every time derived from the model stays a finite number.
        EXPECT_TRUE(std::isfinite(model.OfflineTimeMinutes()));
        EXPECT_TRUE(std::isfinite(model.SessionLength()));
        EXPECT_TRUE(std::isfinite(model.TotalGameplayTimeSinceFirstLaunch()));
    }
}
