#include "engine/core/base/WallClock.h"

#include <chrono>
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
    auto hundredNs =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(now);
    return WallClock::unixEpochTicks + hundredNs.count();
}

int64_t localOffsetSeconds() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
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
    if (state().manual) {
        state().manualTicks += static_cast<int64_t>(seconds * static_cast<double>(ticksPerSecond));
    }
}

double WallClock::secondsSinceLocal(int64_t since) {
    return static_cast<double>(localTicks() - since) / static_cast<double>(ticksPerSecond);
}

} // namespace engine
