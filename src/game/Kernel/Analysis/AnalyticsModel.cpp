#include "game/Kernel/Analysis/AnalyticsModel.h"

#include "engine/core/base/WallClock.h"

namespace Kernel::Analysis {

double AnalyticsModel::OfflineTimeMinutes() const {
    return LastOnlineTime == 0 ? 0.0 : engine::WallClock::secondsSinceLocal(LastOnlineTime) / 60.0;
}

double AnalyticsModel::SessionLength() const {
    return SessionStartTime <= 0 ? 0.0 : engine::WallClock::secondsSinceLocal(SessionStartTime);
}

double AnalyticsModel::TotalGameplayTimeSinceFirstLaunch() const {
    return engine::WallClock::secondsSinceLocal(GameLauchedTime);
}

void AnalyticsModel::Reset() {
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

void AnalyticsModel::describe(engine::TypeBuilder<AnalyticsModel>& t) {
    using engine::FieldFlag::SaveMe;
    using engine::FieldFlag::Setting;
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
