/*
 * Turns calls from the game into named events with values, and guards those that are sent once or
 * measured over time. Names are joined with colons, as in "Levels:3:Started", and go through the
 * ProgressionEvent, DesignEvent and ResourceEvent wrappers. What has to outlast a run lives in
 * Model and is saved after each change; the start of the current attempt and the once-per-run flag
 * live in this object alone. OnCreate loads the model before anything reads it, then picks the
 * provider, then reports the launch.
 */
#include "game/Kernel/Analysis/Analytics.h"

#include "engine/core/base/Log.h"
#include "engine/core/base/WallClock.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/SaveMeEx.h"
#include "game/Utils/AssertAttribute.h"

namespace Kernel::Analysis {

namespace {

// Sessions 0 to 99 are reported; the counter stops at 100.
constexpr int32_t kLastReportedSession = 99;

int64_t now() {
    return engine::WallClock::localTicks();
}

// Progression events call a level "Level 3", while design events carry the bare number, as in
// "Levels:3:Failed".
std::string levelName(int32_t level) {
    return "Level " + std::to_string(level);
}

} // namespace

// ---- to the provider ----

void Analytics::ProgressionEvent(ProgressionStatus status, const std::string& progression01) {
    // Without a provider the event is dropped silently, here and in the wrappers below; OnCreate
    // has logged the missing provider once.
    if (AnalyticsProviderBase* provider = ProviderBase.get()) {
        provider->ProgressionEvent(status, progression01);
    }
}

void Analytics::DesignEvent(const std::string& eventName) {
    if (AnalyticsProviderBase* provider = ProviderBase.get()) {
        provider->DesignEvent(eventName);
    }
}

void Analytics::DesignEvent(const std::string& eventName, float eventValue) {
    if (AnalyticsProviderBase* provider = ProviderBase.get()) {
        provider->DesignEvent(eventName, eventValue);
    }
}

void Analytics::ResourceEvent(ResourceFlowType flowType, int32_t amount, const std::string& currency,
                              const std::string& type, const std::string& id) {
    if (AnalyticsProviderBase* provider = ProviderBase.get()) {
        provider->ResourceEvent(flowType, amount, currency, type, id);
    }
}

// ---- launch and sessions ----

void Analytics::GameLaunched() {
    // hasModel comes first here and in the guards below, because the right-hand side reads through
    // Model.
    if (!hasModel() || Model->GameLauched) {
        return;
    }
    DesignEvent("GameLaunched");
    // The flag keeps later starts silent, and the time saved with it is the zero point for
    // TotalGameplayTimeSinceFirstLaunch.
    Model->GameLauched = true;
    Model->GameLauchedTime = now();
    save();
}

void Analytics::SessionStarted() {
    // With NumSessions at 99 the session is still reported; SessionEnded then makes it 100, and
    // both methods return early from there on.
    if (!hasModel() || Model->NumSessions > kLastReportedSession) {
        return;
    }
    // Counted from LastOnlineTime, which this class writes only in SessionEnded, so regaining
    // focus in the same run still measures from the last ended session.
    const double offlineMinutes = Model->OfflineTimeMinutes();
    Model->SessionStartTime = now();
    save();
    DesignEvent("Session:" + std::to_string(Model->NumSessions) + ":Started",
                static_cast<float>(offlineMinutes));
}

void Analytics::SessionEnded() {
    if (!hasModel() || Model->NumSessions > kLastReportedSession) {
        return;
    }
    // Sent before the increment, so the Started and Played events of one session share a number;
    // the very first is "Session:0:Played".
    DesignEvent("Session:" + std::to_string(Model->NumSessions) + ":Played",
                static_cast<float>(Model->SessionLength()));
    Model->NumSessions += 1;
    Model->LastOnlineTime = now();
    save();
}

// ---- levels ----

void Analytics::LevelStarted(int32_t level) {
    if (!hasModel()) {
        return;
    }
    // The progression event and the attempt clock serve every attempt; the part after the flag
    // test runs once until LevelCompleted clears the flag.
    ProgressionEvent(ProgressionStatus::Start, levelName(level));
    currentLevelStartTime = now();
    // Retries (and levels skipped by a revive) keep counting from the first start.
    if (Model->CurrentLevelStarted) {
        return;
    }
    const double sinceFirstLaunch = Model->TotalGameplayTimeSinceFirstLaunch();
    Model->CurrentLevelStarted = true;
    Model->CurrentLevelStartTime = now();
    Model->CurrentLevelTotalPlaytime = 0.0;
    save();
    DesignEvent("Levels:" + std::to_string(level) + ":Started", static_cast<float>(sinceFirstLaunch));
}

void Analytics::LevelFailed(int32_t level) {
    if (!hasModel()) {
        return;
    }
    // Attempts that fail after 30 and 20 seconds leave 50 in the model; a win 25 seconds into the
    // next attempt is reported by LevelCompleted as 75. Saving the sum lets it survive a restart
    // between attempts.
    Model->CurrentLevelTotalPlaytime += attemptSeconds();
    save();
    ProgressionEvent(ProgressionStatus::Fail, levelName(level));
    DesignEvent("Levels:" + std::to_string(level) + ":Failed");
}

void Analytics::LevelCompleted(int32_t level) {
    if (!hasModel()) {
        return;
    }
    ProgressionEvent(ProgressionStatus::Complete, levelName(level));
    // The winning attempt is added to the reported value only, because the stored sum is cleared
    // just below. The event therefore has to be built before that reset.
    DesignEvent("Levels:" + std::to_string(level) + ":Completed",
                static_cast<float>(Model->CurrentLevelTotalPlaytime + attemptSeconds()));
    // With the flag cleared, the next LevelStarted counts as a first start, even for the same
    // level number.
    Model->CurrentLevelStarted = false;
    Model->CurrentLevelTotalPlaytime = 0.0;
    save();
}

double Analytics::attemptSeconds() const {
    // An end without a start in this run would otherwise count every second since the year 1.
    if (currentLevelStartTime == 0) {
        return 0.0;
    }
    return engine::WallClock::secondsSinceLocal(currentLevelStartTime);
}

// ---- tutorial ----

void Analytics::TutorialStepStarted(int32_t tutorialStep) {
    // Started and Completed carry the seconds since the first launch and so need the model; Failed
    // sends no value but keeps the same test.
    if (hasModel()) {
        DesignEvent("Tutorial:" + std::to_string(tutorialStep) + ":Started",
                    static_cast<float>(Model->TotalGameplayTimeSinceFirstLaunch()));
    }
}

void Analytics::TutorialStepCompleted(int32_t tutorialStep) {
    if (hasModel()) {
        DesignEvent("Tutorial:" + std::to_string(tutorialStep) + ":Completed",
                    static_cast<float>(Model->TotalGameplayTimeSinceFirstLaunch()));
    }
}

void Analytics::TutorialStepFailed(int32_t tutorialStep) {
    if (hasModel()) {
        DesignEvent("Tutorial:" + std::to_string(tutorialStep) + ":Failed");
    }
}

// ---- advertising ----

void Analytics::RewardedTriggered(const std::string& name, int32_t level) {
    // The level travels as the event's value, not in its name. This event and the next three touch
    // no model, so they are sent even when none is set.
    DesignEvent("Rewarded:" + name + ":Triggered", static_cast<float>(level));
}

void Analytics::RewardedSuggested(const std::string& name, int32_t level) {
    DesignEvent("Rewarded:" + name + ":Suggested", static_cast<float>(level));
}

void Analytics::BonusLevelStarted(const std::string& name, int32_t level) {
    DesignEvent("Bonus:" + name + ":Started", static_cast<float>(level));
}

void Analytics::InterstitialShowSucceeded(int32_t level) {
    DesignEvent("Interstitials:ShowSucceeded", static_cast<float>(level));
}

void Analytics::FirstTakenRewardedEver(const std::string& name, int32_t level) {
    // The flag is part of the saved model, so a restart does not send the event again.
    if (!hasModel() || Model->FirstTakenRewardedEver) {
        return;
    }
    DesignEvent("Rewarded:FirstWatched:" + name, static_cast<float>(level));
    Model->FirstTakenRewardedEver = true;
    save();
}

void Analytics::FirstTakenRewardedSession(const std::string& name, int32_t level) {
    if (rewardedWatchedThisSession) {
        return;
    }
    // Kept in this object and not in the model, so the check works without a model and starts
    // afresh with the next run.
    rewardedWatchedThisSession = true;
    DesignEvent("Rewarded:FirstWatchedSession:" + name, static_cast<float>(level));
}

void Analytics::RewardedVideoShown(const std::string& name, int32_t level) {
    // The two checks are independent. With a model set, the first video of an installation sends
    // both events, the first of a later run only the session one, and a second in the same run
    // neither.
    FirstTakenRewardedEver(name, level);
    FirstTakenRewardedSession(name, level);
}

// ---- currency ----

void Analytics::AddMoney(int32_t amount, const std::string& currency, const std::string& type,
                         const std::string& id) {
    if (amount > 0) {
        ResourceEvent(ResourceFlowType::Source, amount, currency, type, id);
    }
}

void Analytics::SpendMoney(int32_t amount, const std::string& currency, const std::string& type,
                           const std::string& id) {
    // The amount stays positive for spending too: the Sink flow type, not a minus sign, marks
    // money going out.
    if (amount > 0) {
        ResourceEvent(ResourceFlowType::Sink, amount, currency, type, id);
    }
}

// ---- lifecycle ----

void Analytics::OnCreate() {
    if (hasModel()) {
        // This has to come before GameLaunched, which reads the loaded flag; on an unloaded model
        // the launch would be reported at every start.
        SaveMeEx::LoadMe(*Model);
    }
    if (Debug) {
        // The swap comes before Initialize, so only the provider that will receive the events is
        // initialized.
        ProviderBase = DebugProviderBase;
    }
    if (AnalyticsProviderBase* provider = ProviderBase.get()) {
        provider->Initialize();
    } else {
        engine::Log::error(std::string("Analytics: no ") + (Debug ? "DebugProviderBase" : "ProviderBase") +
                           " set on '" + sceneObject().name() + "'; analytics events are dropped");
    }
    // Last, so that the launch event meets an initialized provider.
    GameLaunched();
}

void Analytics::OnFocus(bool focused) {
    // Losing focus ends nothing: only quitting ends a session.
    if (focused) {
        SessionStarted();
    }
}

void Analytics::OnQuit() {
    SessionEnded();
}

bool Analytics::hasModel() {
    if (Model) {
        return true;
    }
    if (!missingModelLogged_) {
        // Most reporting methods ask hasModel, so without this flag a missing model would log an
        // error at nearly every event.
        missingModelLogged_ = true;
        engine::Log::error("Analytics: no Model set on '" + sceneObject().name() +
                           "'; launch, session, level, tutorial and first-rewarded events are not reported");
    }
    return false;
}

void Analytics::save() {
    // Model is dereferenced untested; callers must have passed hasModel first.
    SaveMeEx::SaveMe(*Model);
}

ENGINE_DEFINE_TYPE(Analytics)

void Analytics::describe(engine::TypeBuilder<Analytics>& t) {
    using engine::FieldFlag::Private;
    t.field("Debug", &Analytics::Debug)
        .attach(Utils::AssertAttribute(Utils::AssertionConditionType::False)); // stays off in a release
    t.field("Model", &Analytics::Model);
    t.field("ProviderBase", &Analytics::ProviderBase);
    t.field("DebugProviderBase", &Analytics::DebugProviderBase);
    t.field("currentLevelStartTime", &Analytics::currentLevelStartTime, Private);
    t.field("rewardedWatchedThisSession", &Analytics::rewardedWatchedThisSession, Private);
    t.operation("GameLaunched", &Analytics::GameLaunched);
    t.operation("SessionStarted", &Analytics::SessionStarted);
    t.operation("SessionEnded", &Analytics::SessionEnded);
}

} // namespace Kernel::Analysis
