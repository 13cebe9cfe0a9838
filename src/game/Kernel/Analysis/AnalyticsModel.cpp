/*
 * Computes durations from the saved timestamps, resets the record and repairs what was loaded. A
 * time that is not recorded holds 0, or -1 for the session start, and Reset, the loading checks
 * and the duration methods have to agree on these marks. OnLoaded sends the four times and the
 * play time through two helpers, which replace an impossible value, log it and add the field's
 * name to the returned list. The flags and the session counter are not checked.
 */
#include "game/Kernel/Analysis/AnalyticsModel.h"

#include <string>
#include <vector>

#include "engine/core/base/Log.h"
#include "engine/core/base/WallClock.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/JsonText.h"

namespace Kernel::Analysis {

double AnalyticsModel::OfflineTimeMinutes() const {
    // A session that ended 120 seconds ago gives 2.0; the test for 0 keeps an unset time from
    // being measured as a real date.
    return LastOnlineTime == 0 ? 0.0 : engine::WallClock::secondsSinceLocal(LastOnlineTime) / 60.0;
}

double AnalyticsModel::SessionLength() const {
    // The comparison covers both marks for no session: the -1 that Reset sets, and a 0, which
    // checkTime lets through.
    return SessionStartTime <= 0 ? 0.0 : engine::WallClock::secondsSinceLocal(SessionStartTime);
}

double AnalyticsModel::TotalGameplayTimeSinceFirstLaunch() const {
    return engine::WallClock::secondsSinceLocal(GameLauchedTime);
}

void AnalyticsModel::Reset() {
    // These values match the defaults in the header, -1 for SessionStartTime included; a new field
    // needs a line here as well.
    GameLauched = false;
    GameLauchedTime = 0;
    NumSessions = 0;
    LastOnlineTime = 0;
    SessionStartTime = -1;
    CurrentLevelStarted = false;
    CurrentLevelStartTime = 0;
    CurrentLevelTotalPlaytime = 0.0;
    FirstTakenRewardedEver = false;
}

namespace {

// Ten thousand years of play: more than any real total, far less than what overflows a float.
constexpr double kLongestPlaytimeSeconds = 3.2e11;

// Each check puts an impossible value back and adds the field's name to `putBack`.
void checkTime(const char* field, int64_t& ticks, int64_t notRecorded, std::vector<std::string>& putBack) {
    const bool possible = ticks >= engine::WallClock::unixEpochTicks && ticks <= engine::WallClock::lastTick;
    // A 0 is accepted for every field, even where the mark is -1, so it gives no warning. A -1 in
    // LastOnlineTime is neither a time nor that field's mark, and is put back to 0.
    if (possible || ticks == notRecorded || ticks == 0) {
        return;
    }
    engine::Log::warning(std::string("AnalyticsModel: ") + field + " " + std::to_string(ticks) +
                         " is not a time between 1970 and 9999; read as not recorded");
    // Assigned only after the message, which prints the value as it was loaded.
    ticks = notRecorded;
    putBack.emplace_back(field);
}

void checkPlaytime(const char* field, double& seconds, std::vector<std::string>& putBack) {
    // Written as a test for good values on purpose: NaN fails both comparisons and so reaches the
    // repair below, whereas a test for bad values would let it pass.
    if (seconds >= 0.0 && seconds <= kLongestPlaytimeSeconds) {
        return;
    }
    std::string text;
    Kernel::JsonText::appendDouble(text, seconds);
    engine::Log::warning(std::string("AnalyticsModel: ") + field + " " + text +
                         " is not a possible play time; read as none");
    seconds = 0.0;
    putBack.emplace_back(field);
}

} // namespace

std::vector<std::string> AnalyticsModel::OnLoaded() {
    std::vector<std::string> putBack;
    // The third argument has to be the value Reset gives the field. Names enter the list in the
    // order of these calls, and an empty list means nothing was changed.
    checkTime("GameLauchedTime", GameLauchedTime, 0, putBack);
    checkTime("LastOnlineTime", LastOnlineTime, 0, putBack);
    checkTime("SessionStartTime", SessionStartTime, -1, putBack);
    checkTime("CurrentLevelStartTime", CurrentLevelStartTime, 0, putBack);
    checkPlaytime("CurrentLevelTotalPlaytime", CurrentLevelTotalPlaytime, putBack);
    return putBack;
}

ENGINE_DEFINE_TYPE(AnalyticsModel)

void AnalyticsModel::describe(engine::TypeBuilder<AnalyticsModel>& t) {
    using engine::FieldFlag::SaveMe;
    using engine::FieldFlag::Setting;
    // Each stored field carries both flags, while the three computed properties at the end take
    // none.
    const uint32_t persisted = Setting | SaveMe;
    t.field("GameLauched", &AnalyticsModel::GameLauched, persisted);
    t.field("GameLauchedTime", &AnalyticsModel::GameLauchedTime, persisted);
    t.field("NumSessions", &AnalyticsModel::NumSessions, persisted);
    t.field("LastOnlineTime", &AnalyticsModel::LastOnlineTime, persisted);
    t.field("SessionStartTime", &AnalyticsModel::SessionStartTime, persisted);
    t.field("CurrentLevelStarted", &AnalyticsModel::CurrentLevelStarted, persisted);
    t.field("CurrentLevelStartTime", &AnalyticsModel::CurrentLevelStartTime, persisted);
    t.field("CurrentLevelTotalPlaytime", &AnalyticsModel::CurrentLevelTotalPlaytime, persisted);
    t.field("FirstTakenRewardedEver", &AnalyticsModel::FirstTakenRewardedEver, persisted);
    t.property<double>("OfflineTimeMinutes", &AnalyticsModel::OfflineTimeMinutes, nullptr);
    t.property<double>("SessionLength", &AnalyticsModel::SessionLength, nullptr);
    t.property<double>("TotalGameplayTimeSinceFirstLaunch",
                       &AnalyticsModel::TotalGameplayTimeSinceFirstLaunch, nullptr);
}

} // namespace Kernel::Analysis
