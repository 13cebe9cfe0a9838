#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The calendar clock, in ticks of 100 ns since 0001-01-01 00:00. Tests and scripted runs replace the
// system clock with a manual one and move it forward.
class WallClock {
public:
    static constexpr int64_t ticksPerSecond = 10'000'000;
    // Ticks at 1970-01-01 00:00 UTC.
    static constexpr int64_t unixEpochTicks = 621'355'968'000'000'000;
    // The last tick of the year 9999, the end of the calendar these ticks count.
    static constexpr int64_t lastTick = 3'155'378'975'999'999'999;

    // Current UTC time.
    static int64_t utcTicks();
    // Current local time (UTC shifted by the local zone's offset; the manual clock has offset 0).
    static int64_t localTicks();

    // Switches to a manual clock starting at the given UTC ticks.
    static void useManual(int64_t startUtcTicks);
    static void useSystem();
    static bool isManual();
    // Seconds (with fraction) from a local time in ticks to now; negative when it lies ahead. Defined for
    // every tick value, those outside the calendar too.
    static double secondsSinceLocal(int64_t since);

    // Moves the manual clock forward (ignored for the system clock), stopping at the ends of the calendar
    // (tick 0 and lastTick); NaN does not move it.
    static void advanceSeconds(double seconds);

    // The UTC ticks of a date and time written "YYYY-MM-DDTHH:MM:SS" (ISO 8601, an optional "Z" after
    // it), from 1970-01-01T00:00:00 to 9999-12-31T23:59:59: the range the game's saved times take.
    // Nothing for any other text, a date that does not exist (2027-02-29) or a time past 23:59:59.
    static std::optional<int64_t> parseUtc(std::string_view text);
};

} // namespace engine
