/*
 * Drives the process-wide clock in its two modes, a manual one that moves only on request and the
 * system one, and checks tick arithmetic up to the limits of the range. The mode is static and
 * outlives a test, so each test first declares a guard whose destructor goes back to the system
 * clock. Manual tests set a start, advance by seconds and compare ticks exactly; system tests can
 * only compare against generous bounds.
 */
#include "engine/core/base/WallClock.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace {

using engine::WallClock;

// Puts the system clock back whatever the test does.
struct SystemClockAfter {
    ~SystemClockAfter() { WallClock::useSystem(); }
};

TEST(WallClock, ManualClockMovesOnlyWhenAdvanced) {
    SystemClockAfter restore;
    // 2021-03-04 05:06:07 UTC.
    const int64_t start = WallClock::unixEpochTicks + int64_t{1614834367} * WallClock::ticksPerSecond;
    WallClock::useManual(start);
    EXPECT_TRUE(WallClock::isManual());
    EXPECT_EQ(WallClock::utcTicks(), start);
    EXPECT_EQ(WallClock::utcTicks(), start);
    EXPECT_EQ(WallClock::localTicks(), start) << "the manual clock has no zone offset";
    WallClock::advanceSeconds(1.5);
    // There are ten million ticks in a second, so 1.5 s is 15,000,000 ticks, and the 0.25 s below
    // brings the total to 17,500,000.
    EXPECT_EQ(WallClock::utcTicks(), start + 15'000'000);
    WallClock::advanceSeconds(0.25);
    EXPECT_EQ(WallClock::localTicks(), start + 17'500'000);
    WallClock::useManual(start);
    EXPECT_EQ(WallClock::utcTicks(), start);
}

TEST(WallClock, TimesAtTheEndsOfTheTickRangeNeitherOverflowNorWrap) {
    SystemClockAfter restore;
    const int64_t start = WallClock::unixEpochTicks + int64_t{1614834367} * WallClock::ticksPerSecond;
    WallClock::useManual(start);
    // The start is about 6.4e17 ticks, so its distance from the int64_t minimum is about 9.86e18,
    // more than an int64_t holds; the subtraction has to be done in a wider type or in floating
    // point.
    const double past = WallClock::secondsSinceLocal(std::numeric_limits<int64_t>::min());
    const double future = WallClock::secondsSinceLocal(std::numeric_limits<int64_t>::max());
    EXPECT_GT(past, 9.8e11);
    EXPECT_LT(future, -8.5e11);

    // The manual clock stops at the last tick of the year 9999 and ignores what is not a number.
    const double pushes[] = {1e300, std::numeric_limits<double>::infinity(), 9.3e11};
    for (double seconds : pushes) {
        // 9.3e11 seconds is 9.3e18 ticks, just above the int64_t maximum of about 9.22e18, so the
        // limit must be applied before the conversion to an integer.
        WallClock::useManual(start);
        WallClock::advanceSeconds(seconds);
        EXPECT_EQ(WallClock::utcTicks(), WallClock::lastTick) << seconds;
    }
    WallClock::useManual(start);
    WallClock::advanceSeconds(std::nan(""));
    WallClock::advanceSeconds(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(WallClock::utcTicks(), 0) << "nor does it go back before the year 1";
}

TEST(WallClock, SystemClockCountsFromYearOne) {
    SystemClockAfter restore;
    WallClock::useSystem();
    EXPECT_FALSE(WallClock::isManual());
    // 2020-01-01 00:00 UTC in ticks since 0001-01-01.
    const int64_t y2020 = 637'134'336'000'000'000;
    // Ties the epoch constant to a separately written count: 737,424 days of 864,000,000,000 ticks
    // each.
    EXPECT_EQ(WallClock::unixEpochTicks + int64_t{1577836800} * WallClock::ticksPerSecond, y2020);
    const int64_t now = WallClock::utcTicks();
    EXPECT_GT(now, y2020);
    EXPECT_LT(now, y2020 + int64_t{200} * 365 * 24 * 3600 * WallClock::ticksPerSecond);
    const int64_t fourteenHours = int64_t{14} * 3600 * WallClock::ticksPerSecond;
    EXPECT_LE(std::abs(WallClock::localTicks() - WallClock::utcTicks()),
              fourteenHours + WallClock::ticksPerSecond);
    WallClock::advanceSeconds(1e6); // ignored by the system clock
    // 1e6 seconds is over eleven days, so a clock that obeyed would pass this bound, while a slow
    // test run stays far below 1000 seconds.
    EXPECT_LT(WallClock::utcTicks(), now + int64_t{1000} * WallClock::ticksPerSecond);
}

} // namespace
