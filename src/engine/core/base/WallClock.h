#pragma once

#include <cstdint>

namespace engine {

// The calendar clock, in ticks of 100 ns since 0001-01-01 00:00. Tests and scripted runs replace the
// system clock with a manual one and move it forward.
class WallClock {
public:
    static constexpr int64_t ticksPerSecond = 10'000'000;
    // Ticks at 1970-01-01 00:00 UTC.
    static constexpr int64_t unixEpochTicks = 621'355'968'000'000'000;

    // Current UTC time.
    static int64_t utcTicks();
    // Current local time (UTC shifted by the local zone's offset; the manual clock has offset 0).
    static int64_t localTicks();

    // Switches to a manual clock starting at the given UTC ticks.
    static void useManual(int64_t startUtcTicks);
    static void useSystem();
    static bool isManual();
    // Seconds (with fraction) from a local time in ticks to now; negative when it lies ahead.
    static double secondsSinceLocal(int64_t since);

    // Moves the manual clock forward (ignored for the system clock).
    static void advanceSeconds(double seconds);
};

} // namespace engine
