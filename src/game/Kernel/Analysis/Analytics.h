#pragma once

#include <cstdint>
#include <string>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "game/Kernel/Analysis/AnalyticsModel.h"
#include "game/Kernel/Analysis/AnalyticsProviderBase.h"
#include "game/Kernel/Analysis/ProgressionStatus.h"
#include "game/Kernel/Analysis/ResourceFlowType.h"

namespace Kernel::Analysis {

// The analytics facade: builds every event name and value the game reports and hands the event to its
// provider. Reports the launch on creation, a session start at every focus gain and the session's end
// when the application quits; the game's bindings call the rest.
class Analytics : public engine::Component {
    ENGINE_TYPE(Analytics, engine::Component)

public:
    // Use DebugProviderBase instead of ProviderBase.
    bool Debug = false;
    AnalyticsModel* Model = nullptr;
    // The provider in normal use, and the one that replaces it when Debug is on.
    engine::Handle<AnalyticsProviderBase> ProviderBase;
    engine::Handle<AnalyticsProviderBase> DebugProviderBase;
    // When the current attempt at a level began (local ticks); 0 while none began in this run.
    int64_t currentLevelStartTime = 0;
    // The first rewarded video of this run has been reported; never cleared while the game runs.
    bool rewardedWatchedThisSession = false;

    // Each passes its arguments unchanged to the provider.
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression01);
    virtual void DesignEvent(const std::string& eventName);
    virtual void DesignEvent(const std::string& eventName, float eventValue);
    virtual void ResourceEvent(ResourceFlowType flowType, int32_t amount,
                               const std::string& currency = "Virtual", const std::string& type = "Collect",
                               const std::string& id = "Drop");

    // "GameLaunched", once per installation.
    void GameLaunched();
    // "Session:<N>:Started" with the minutes offline, and "Session:<N>:Played" with the session's
    // length; only the first 100 sessions are reported.
    void SessionStarted();
    void SessionEnded();

    void LevelStarted(int32_t level);
    void LevelFailed(int32_t level);
    void LevelCompleted(int32_t level);

    void TutorialStepStarted(int32_t tutorialStep);
    void TutorialStepCompleted(int32_t tutorialStep);
    void TutorialStepFailed(int32_t tutorialStep);

    void RewardedTriggered(const std::string& name, int32_t level);
    void RewardedSuggested(const std::string& name, int32_t level);
    void BonusLevelStarted(const std::string& name, int32_t level);
    void InterstitialShowSucceeded(int32_t level);
    void FirstTakenRewardedEver(const std::string& name, int32_t level);
    void FirstTakenRewardedSession(const std::string& name, int32_t level);
    void RewardedVideoShown(const std::string& name, int32_t level);

    // Amounts of 0 or less are not reported.
    void AddMoney(int32_t amount, const std::string& currency = "Virtual",
                  const std::string& type = "Collect", const std::string& id = "Drop");
    void SpendMoney(int32_t amount, const std::string& currency = "Virtual",
                    const std::string& type = "Collect", const std::string& id = "Drop");

    void OnCreate() override;
    void OnFocus(bool focused) override;
    void OnQuit() override;

    static void describe(engine::TypeBuilder<Analytics>& t);

private:
    // Seconds of the current attempt at a level.
    double attemptSeconds() const;
    // False (with the reason logged once) while no model is set.
    bool hasModel();
    void save();

    bool missingModelLogged_ = false;
};

} // namespace Kernel::Analysis
