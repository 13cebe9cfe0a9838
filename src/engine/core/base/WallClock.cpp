/*
 * Gives the time as a count of 100-nanosecond ticks, read either from the system clock or from a
 * manual count held in one state for the process. The manual count has to be started before it can
 * be advanced; while the system clock is in use, advancing does nothing. Parsed UTC text lands on
 * the same tick scale, so it can be compared with the readings.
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

ClockState& clockState() {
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
    // The offset in force now, daylight saving included, positive east of Greenwich: two hours
    // ahead gives 7200.
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

// The whole text as a number written with exactly its digits (no sign, no blanks).
bool digitsAt(std::string_view text, size_t at, size_t count, int& out) {
    out = 0;
    // No bounds check here: the caller has to make sure the text reaches at + count.
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

int64_t WallClock::utcTicks() {
    return clockState().manual ? clockState().manualTicks : systemUtcTicks();
}

int64_t WallClock::localTicks() {
    if (clockState().manual) {
        // No zone offset is added, so a manual run reads the same in every time zone.
        return clockState().manualTicks;
    }
    return systemUtcTicks() + localOffsetSeconds() * ticksPerSecond;
}

void WallClock::useManual(int64_t startUtcTicks) {
    clockState().manual = true;
    clockState().manualTicks = startUtcTicks;
}

void WallClock::useSystem() {
    clockState().manual = false;
}
bool WallClock::isManual() {
    return clockState().manual;
}

void WallClock::advanceSeconds(double seconds) {
    // NaN would fail both limit comparisons below and reach the integer cast, which is undefined
    // for it.
    if (!clockState().manual || std::isnan(seconds)) {
        return;
    }
    // Worked out in doubles and kept within the calendar (years 1 to 9999), so no step can overflow.
    const double target =
        static_cast<double>(clockState().manualTicks) + seconds * static_cast<double>(ticksPerSecond);
    // Infinite steps end at one of these limits as well; a negative step moves the clock back, at
    // most to 0.
    if (target >= static_cast<double>(lastTick)) {
        clockState().manualTicks = lastTick;
    } else if (target <= 0.0) {
        clockState().manualTicks = 0;
    } else {
        // The step is added in integers because a present-day count, about 6.4e17, is beyond the
        // 2^53 a double holds exactly: storing target would round to multiples of 128 ticks. The
        // cast drops any fraction of a tick.
        clockState().manualTicks += static_cast<int64_t>(seconds * static_cast<double>(ticksPerSecond));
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
    return static_cast<double>(ticks) / static_cast<double>(ticksPerSecond);
}

std::optional<int64_t> WallClock::parseUtc(std::string_view text) {
    if (!text.empty() && text.back() == 'Z') {
        // The Z is optional and the text is read as UTC either way; fractions or offsets fail the
        // length check.
        text.remove_suffix(1);
    }
    constexpr std::string_view shape = "YYYY-MM-DDTHH:MM:SS";
    if (text.size() != shape.size()) {
        return std::nullopt;
    }
    for (size_t i = 0; i < shape.size(); ++i) {
        // Only separators are compared here; digitsAt checks the other places.
        if ((shape[i] == '-' || shape[i] == 'T' || shape[i] == ':') && text[i] != shape[i]) {
            return std::nullopt;
        }
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digitsAt(text, 0, 4, year) || !digitsAt(text, 5, 2, month) || !digitsAt(text, 8, 2, day) ||
        !digitsAt(text, 11, 2, hour) || !digitsAt(text, 14, 2, minute) || !digitsAt(text, 17, 2, second)) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // ok() knows month lengths and leap years, so 2023-02-29 is refused; so is a leap second
    // written as 60.
    if (!date.ok() || year < 1970 || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const int64_t days = sys_days(date).time_since_epoch().count();
    // 1970-01-02T00:00:01 gives 1 day and 86401 seconds.
    const int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return unixEpochTicks + seconds * ticksPerSecond;
}

} // namespace engine
