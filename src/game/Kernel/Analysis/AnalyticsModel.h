#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/Kernel/HyperModel.h"

namespace Kernel::Analysis {

// The counters and timestamps of the analytics facade, persisted so that sessions can be numbered,
// time offline and per level measured, and some events sent only once per installation.
// Times are local wall-clock ticks (engine::WallClock::localTicks).
class AnalyticsModel : public Kernel::HyperModel {
    ENGINE_TYPE(AnalyticsModel, Kernel::HyperModel)

public:
    // The first launch has been reported, and when it happened.
    bool GameLauched = false;
    int64_t GameLauchedTime = 0;
    // Sessions ended so far, which is also the 0-based number of the current one.
    int32_t NumSessions = 0;
    // When the last session ended; 0 while none has.
    int64_t LastOnlineTime = 0;
    // When the current session started; 0 or -1 while none is recorded.
    int64_t SessionStartTime = -1;
    // A level was reported started for the first time and has not been completed since.
    bool CurrentLevelStarted = false;
    // When that first start happened (kept for the record; nothing reads it).
    int64_t CurrentLevelStartTime = 0;
    // Seconds played in the failed attempts since that first start.
    double CurrentLevelTotalPlaytime = 0.0;
    // The first rewarded video ever has been reported.
    bool FirstTakenRewardedEver = false;

    AnalyticsModel() = default;

    // Minutes since the last session ended; 0 while none has.
    double OfflineTimeMinutes() const;
    // Seconds since the current session started; 0 while none is recorded.
    double SessionLength() const;
    // Seconds since the first launch.
    double TotalGameplayTimeSinceFirstLaunch() const;

    void Reset() override;
    // Bookkeeping of the sessions and their wall-clock times: two runs of the same play differ in it.
    bool partOfGameState() const override { return false; }
    // A loaded time outside 1970 to 9999, or a play time that is negative, not finite or longer than
    // any run, reads as not recorded (its reset value), with a warning.
    std::vector<std::string> OnLoaded() override;

    static void describe(engine::TypeBuilder<AnalyticsModel>& t);
};

} // namespace Kernel::Analysis
