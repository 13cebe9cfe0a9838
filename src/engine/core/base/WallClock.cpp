/*
 * Reads the time either from the system clock or from a manual tick count, as one shared switch
 * decides. useManual sets both the switch and the start; after that the time moves only through
 * advanceSeconds or another useManual.
 */
#include "engine/core/base/WallClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

namespace {

struct ClockState {
    bool manual = false;
    int64_t manualTicks = 0;
};

ClockState& state() {
    static ClockState s;
    return s;
}

int64_t systemUtcTicks() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // The system clock counts from 1970 in a unit that depends on the library, so it is first
    // brought to 100 ns ticks and then shifted to year 1.
    auto hundredNs =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(now);
    return WallClock::unixEpochTicks + hundredNs.count();
}

int64_t localOffsetSeconds() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // Seconds east of UTC at this moment, daylight saving included: 7200 for UTC+2, which
    // localTicks turns into 72,000,000,000 ticks.
    return local.tm_gmtoff;
}

} // namespace

int64_t WallClock::utcTicks() {
    return state().manual ? state().manualTicks : systemUtcTicks();
}

int64_t WallClock::localTicks() {
    if (state().manual) {
        return state().manualTicks;
    }
    return systemUtcTicks() + localOffsetSeconds() * ticksPerSecond;
}

void WallClock::useManual(int64_t startUtcTicks) {
    state().manual = true;
    state().manualTicks = startUtcTicks;
}

void WallClock::useSystem() {
    state().manual = false;
}
bool WallClock::isManual() {
    return state().manual;
}

void WallClock::advanceSeconds(double seconds) {
    if (!state().manual || std::isnan(seconds)) {
        return;
    }
    // Worked out in doubles and kept within the calendar (years 1 to 9999), so no step can overflow.
    const double target =
        static_cast<double>(state().manualTicks) + seconds * static_cast<double>(ticksPerSecond);
    if (target >= static_cast<double>(lastTick)) {
        state().manualTicks = lastTick;
    } else if (target <= 0.0) {
        state().manualTicks = 0;
    } else {
        // Adds whole ticks to the integer instead of storing target: near today's dates a double
        // can only step by 128 ticks. 1.5 seconds adds exactly 15,000,000. A negative step moves
        // the clock back.
        state().manualTicks += static_cast<int64_t>(seconds * static_cast<double>(ticksPerSecond));
    }
}

double WallClock::secondsSinceLocal(int64_t since) {
    int64_t ticks = 0;
    // Exact in whole ticks; a time from outside any calendar (a damaged file) goes through doubles instead
    // of overflowing.
    if (__builtin_sub_overflow(localTicks(), since, &ticks)) {
        return (static_cast<double>(localTicks()) - static_cast<double>(since)) /
               static_cast<double>(ticksPerSecond);
    }
    // Subtracting as integers first keeps small differences exact: 25,000,000 ticks give 2.5
    // seconds.
    return static_cast<double>(ticks) / static_cast<double>(ticksPerSecond);
}

} // namespace engine
