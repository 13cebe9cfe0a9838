/*
 * Checks which events the analytics component sends for launches, sessions, levels, tutorials, ads
 * and resources, and which counters it keeps in the model. Tests call the component or notify the
 * runtime of focus and quit, move time with advance(), and read the sent events as text with
 * take(). Quitting and running again plays a restart, where only what the model saved carries
 * over. Many expected values are durations, so the advances before a call determine the number in
 * its event.
 */
#include "game/Kernel/Analysis/Analytics.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/base/Log.h"
#include "support/AnalyticsFixture.h"

namespace {

using namespace analyticstest;
using Kernel::Analysis::Analytics;
using Kernel::Analysis::ResourceFlowType;

TEST_F(AnalyticsTest, SessionsAreNumberedFromZeroAndAdvanceOnlyWhenTheGameQuits) {
    // Passing false leaves out the first focus, so the launch event can be checked apart from the
    // session start that focus brings.
    run(false);
    EXPECT_THAT(take(), ElementsAre("initialise", "design GameLaunched"));
    runtime->notifyFocus(true);
    EXPECT_THAT(take(), ElementsAre("design Session:0:Started 0")) << "no session has ended yet";

    advance(90);
    runtime->notifyFocus(false);
    EXPECT_THAT(take(), IsEmpty()) << "losing focus ends nothing";
    runtime->notifyQuit();
    // Played is the time in seconds from the session's start to the quit. The number moves on only
    // now, so a start that follows uses 1.
    EXPECT_THAT(take(), ElementsAre("design Session:0:Played 90"));
    EXPECT_EQ(model->NumSessions, 1);

    // Ten minutes later the game starts again.
    advance(600);
    run();
    // The 10 is the time offline in minutes, from 600 s. GameLaunched is missing because the model
    // remembers the first launch.
    EXPECT_THAT(take(), ElementsAre("initialise", "design Session:1:Started 10")) << "launched once only";

    // Back after a focus loss: the same session number, counted from the new start.
    runtime->notifyFocus(false);
    advance(30);
    runtime->notifyFocus(true);
    advance(20);
    quit();
    // Regaining focus restarts the session under the same number. Offline time still counts from
    // the last quit, 600 + 30 s or 10.5 minutes, because losing focus does not update it; Played
    // covers just the 20 s since the new start.
    EXPECT_THAT(take(), ElementsAre("design Session:1:Started 10.5", "design Session:1:Played 20"));
    EXPECT_EQ(model->NumSessions, 2);
}

TEST_F(AnalyticsTest, OnlyTheFirstHundredSessionsAreReported) {
    struct Case {
        int32_t numSessions;
        Strings sent;
        int32_t after;
    };
    // Numbering starts at 0, so session 99 is the hundredth and the last one reported. From 100 on
    // nothing is sent and the counter stops.
    const Case cases[] = {
        {99, {"design Session:99:Started 0", "design Session:99:Played 5"}, 100},
        {100, {}, 100},
    };
    for (const Case& c : cases) {
        // Writing the model file directly stands in for playing that many sessions; GameLauched is
        // set so that no launch event joins the expected ones.
        data.write("AnalyticsModel.save",
                   R"({"GameLauched":true,"NumSessions":)" + std::to_string(c.numSessions) + "}");
        run();
        advance(5);
        quit();
        Strings sent = take();
        // The network is initialised even when the session itself goes unreported, so there is
        // always a first entry to remove.
        sent.erase(sent.begin()); // initialise
        EXPECT_EQ(sent, c.sent) << c.numSessions;
        EXPECT_EQ(model->NumSessions, c.after) << c.numSessions;
    }
}

TEST_F(AnalyticsTest, ALevelFailedTwiceThenWonIsStartedOnceAndCompletedWithTheTimeOfAllAttempts) {
    run();
    advance(12);
    take();

    analytics->LevelStarted(3);
    advance(20);
    analytics->LevelFailed(3);
    advance(5); // the defeat screen and the reload do not count
    analytics->LevelStarted(3);
    advance(30);
    analytics->LevelFailed(3);
    advance(7);
    analytics->LevelStarted(3);
    advance(40);
    analytics->LevelCompleted(3);

    // Every attempt sends a progression Start, but the design event goes out only for the first,
    // valued with the 12 s since launch. Completed sums the attempts: 20 + 30 + 40 = 90, without
    // the pauses of 5 and 7 s.
    EXPECT_THAT(take(), ElementsAre("progression Start Level 3", "design Levels:3:Started 12",
                                    "progression Fail Level 3", "design Levels:3:Failed",
                                    "progression Start Level 3", //
                                    "progression Fail Level 3", "design Levels:3:Failed",
                                    "progression Start Level 3", //
                                    "progression Complete Level 3", "design Levels:3:Completed 90"));
    // Completion clears both the started flag and the collected time; otherwise the next level
    // would count as a retry and inherit these 90 s.
    EXPECT_FALSE(model->CurrentLevelStarted);
    EXPECT_EQ(model->CurrentLevelTotalPlaytime, 0.0);

    // The next level is a first start again, valued with the time since the first launch.
    analytics->LevelStarted(4);
    // 12 + 20 + 5 + 30 + 7 + 40 = 114, pauses included, since this value counts from the first
    // launch.
    EXPECT_THAT(take(), ElementsAre("progression Start Level 4", "design Levels:4:Started 114"));
}

TEST_F(AnalyticsTest, FailedAttemptsCarryOverARevivedLevelAndARestartOfTheGame) {
    run();
    take();
    // A revive moves on to the next level without a completion.
    analytics->LevelStarted(3);
    advance(20);
    analytics->LevelFailed(3);
    advance(4);
    // The started flag is not tied to a level number. Level 3 was never completed, so level 4
    // counts as a further attempt: no design Started, and a completion of 20 + 25 = 45 s.
    analytics->LevelStarted(4);
    advance(25);
    analytics->LevelCompleted(4);
    EXPECT_THAT(take(), ElementsAre("progression Start Level 3", "design Levels:3:Started 0",
                                    "progression Fail Level 3", "design Levels:3:Failed",
                                    "progression Start Level 4", //
                                    "progression Complete Level 4", "design Levels:4:Completed 45"));

    // A failed level left by quitting keeps its time and its first start.
    analytics->LevelStarted(5);
    advance(10);
    analytics->LevelFailed(5);
    // The 10 s of the failed attempt and the started flag are saved with the model. The hour
    // offline adds nothing, so completion reports 10 + 30 = 40 s.
    quit();
    advance(3600);
    run();
    take();
    analytics->LevelStarted(5);
    advance(30);
    analytics->LevelCompleted(5);
    EXPECT_THAT(take(), ElementsAre("progression Start Level 5", //
                                    "progression Complete Level 5", "design Levels:5:Completed 40"));
}

TEST_F(AnalyticsTest, AnEndWithoutAStartInThisRunAddsNoTimeForTheMissingAttempt) {
    run();
    analytics->LevelStarted(2);
    advance(10);
    analytics->LevelFailed(2);
    quit();
    run();
    take();
    // Without a start in this run there is no attempt to time (not the seconds since the year 1).
    advance(50);
    // The 50 s just passed must not be counted. Both calls add nothing, and completion reports the
    // 10 s saved from the previous run.
    analytics->LevelFailed(2);
    analytics->LevelCompleted(2);
    EXPECT_THAT(take(), ElementsAre("progression Fail Level 2", "design Levels:2:Failed",
                                    "progression Complete Level 2", "design Levels:2:Completed 10"));
}

// Tutorial starts and completions are valued with the seconds since the first launch, here 12,
// while failures carry no value. The rewarded, bonus and interstitial calls pass on the number
// they were given.
TEST_F(AnalyticsTest, EventVocabulary) {
    run();
    advance(12);
    take();
    // (call, what reaches the network)
    const std::vector<std::pair<std::function<void(Analytics&)>, Strings>> cases = {
        {[](Analytics& a) { a.TutorialStepStarted(1); }, {"design Tutorial:1:Started 12"}},
        {[](Analytics& a) { a.TutorialStepCompleted(2); }, {"design Tutorial:2:Completed 12"}},
        {[](Analytics& a) { a.TutorialStepFailed(1); }, {"design Tutorial:1:Failed"}},
        {[](Analytics& a) { a.RewardedTriggered("Revive", 2); }, {"design Rewarded:Revive:Triggered 2"}},
        {[](Analytics& a) { a.RewardedSuggested("ExtraCoins", 0); },
         {"design Rewarded:ExtraCoins:Suggested 0"}},
        {[](Analytics& a) { a.BonusLevelStarted("Gold", 7); }, {"design Bonus:Gold:Started 7"}},
        {[](Analytics& a) { a.InterstitialShowSucceeded(5); }, {"design Interstitials:ShowSucceeded 5"}},
        // Resource events: defaults, and nothing for amounts of 0 or less.
        {[](Analytics& a) { a.AddMoney(10); }, {"resource Source Virtual 10 Collect Drop"}},
        {[](Analytics& a) { a.SpendMoney(3, "Gems", "Shop", "Hat"); }, {"resource Sink Gems 3 Shop Hat"}},
        {[](Analytics& a) { a.ResourceEvent(ResourceFlowType::Sink, 4); },
         {"resource Sink Virtual 4 Collect Drop"}},
        {[](Analytics& a) { a.AddMoney(0); }, {}},
        {[](Analytics& a) { a.SpendMoney(0); }, {}},
        {[](Analytics& a) { a.AddMoney(-5); }, {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // All calls go to one component, and take() empties the record after each, so a case that
        // expects nothing also proves that nothing was sent late by the one before.
        cases[i].first(*analytics);
        EXPECT_EQ(take(), cases[i].second) << "case " << i;
    }
}

TEST_F(AnalyticsTest, TheFirstRewardedVideoIsReportedOncePerInstallationAndOncePerRun) {
    run();
    take();
    analytics->RewardedVideoShown("Revive", 2);
    analytics->RewardedVideoShown("Unlock", 3);
    EXPECT_THAT(take(), ElementsAre("design Rewarded:FirstWatched:Revive 2",
                                    "design Rewarded:FirstWatchedSession:Revive 2"));
    // This flag is saved with the model and so silences FirstWatched for good. The once-per-run
    // mark is not restored, which is why FirstWatchedSession appears again after the restart
    // below.
    EXPECT_TRUE(model->FirstTakenRewardedEver);

    quit();
    run();
    take();
    analytics->RewardedVideoShown("Unlock", 5);
    analytics->RewardedVideoShown("Unlock", 6);
    EXPECT_THAT(take(), ElementsAre("design Rewarded:FirstWatchedSession:Unlock 5"));
}

TEST_F(AnalyticsTest, DebugWritesEveryEventToTheLogAndNothingToTheNetwork) {
    // The capture has to exist before run(), because the launch and session events are written
    // during it.
    engine::LogCapture log;
    run(true, true);
    advance(0.5);
    analytics->LevelStarted(3);
    advance(3);
    analytics->LevelCompleted(3);
    analytics->SpendMoney(25, "Gems", "Shop", "Hat");

    // Not even the "initialise" entry appears: with Debug on the real network is left untouched.
    EXPECT_THAT(take(), IsEmpty());
    EXPECT_THAT(
        log.texts(),
        ElementsAre("<color=#3399ff><b>[Analytics Design]: </b>GameLaunched</color>",
                    "<color=#3399ff><b>[Analytics Design]: </b>Session:0:Started, Value: 0</color>",
                    "<color=#3399ff><b>[Analytics Progression]: </b>Start, Progression: Level 3</color>",
                    "<color=#3399ff><b>[Analytics Design]: </b>Levels:3:Started, Value: 0.5</color>",
                    "<color=#3399ff><b>[Analytics Progression]: </b>Complete, Progression: Level 3</color>",
                    "<color=#3399ff><b>[Analytics Design]: </b>Levels:3:Completed, Value: 3</color>",
                    "<color=#3399ff><b>[Analytics Resource]: </b>Type Sink, Currency: Gems, Amount: 25, "
                    "Type: Shop, Id: Hat</color>"));
}

TEST_F(AnalyticsTest, TheModelFileHoldsEveryCounterInItsKeyOrder) {
    run();
    advance(60);
    analytics->LevelStarted(1);
    advance(2.5);
    analytics->LevelFailed(1);
    analytics->RewardedVideoShown("Revive", 1);
    quit();

    const int64_t second = 10'000'000;
    const std::string start = std::to_string(kStart);
    // The comparison is on raw text, so key order and number format count as well. LastOnlineTime
    // is the quit, 60 + 2.5 = 62.5 s after the start, written as 625 * second / 10 to stay in
    // whole ticks.
    EXPECT_EQ(data.readOr("AnalyticsModel.save"),
              R"({"CurrentLevelStarted":true,"CurrentLevelStartTime":)" +
                  std::to_string(kStart + 60 * second) +
                  R"(,"CurrentLevelTotalPlaytime":2.5,"FirstTakenRewardedEver":true,"GameLauched":true,)"
                  R"("GameLauchedTime":)" +
                  start + R"(,"LastOnlineTime":)" + std::to_string(kStart + 625 * second / 10) +
                  R"(,"NumSessions":1,"SessionStartTime":)" + start + "}");

    // The next run reads all of it back.
    run(false);
    EXPECT_TRUE(model->GameLauched);
    EXPECT_EQ(model->NumSessions, 1);
    EXPECT_EQ(model->CurrentLevelTotalPlaytime, 2.5);
    // Still the old session's start, because this run has had no focus yet; gaining focus would
    // begin a session and overwrite it.
    EXPECT_EQ(model->SessionStartTime, kStart);
}

TEST_F(AnalyticsTest, MissingCollaboratorsAreLoggedOnceAndNothingBreaks) {
    engine::LogCapture log;
    startRuntime();
    engine::SceneObject* object = runtime->createObject("Bare Analytics");
    // The component is added to an active object with neither Model nor ProviderBase set, and each
    // following call has to cope with that.
    auto* bare = object->addComponent<Analytics>();
    bare->LevelStarted(1);
    bare->LevelCompleted(1);
    bare->RewardedTriggered("Revive", 1);
    runtime->notifyFocus(true);
    runtime->notifyQuit();
    EXPECT_THAT(take(), IsEmpty());
    // Several calls run into the same gap, yet each missing collaborator is reported a single
    // time.
    EXPECT_THAT(
        log.texts(),
        ElementsAre("Analytics: no Model set on 'Bare Analytics'; launch, session, level, tutorial and "
                    "first-rewarded events are not reported",
                    "Analytics: no ProviderBase set on 'Bare Analytics'; analytics events are dropped"));

    // Debug on without a debug provider sends nothing anywhere, but still counts.
    log.clear();
    startRuntime();
    engine::SceneObject* debugObject = runtime->createObject("Debug Analytics");
    // Inactive while its fields are assigned, so the component already sees Debug and the model
    // when it starts.
    debugObject->setActive(false);
    auto* debugOnly = debugObject->addComponent<Analytics>();
    debugOnly->Model = model;
    debugOnly->ProviderBase = debugObject->addComponent<Kernel::Analysis::GaAnalyticsProvider>();
    debugOnly->Debug = true;
    debugObject->setActive(true);
    // A real provider is set, but with Debug on it does not serve as a fallback and is not
    // initialised either.
    EXPECT_THAT(take(), IsEmpty());
    EXPECT_TRUE(log.contains("Analytics: no DebugProviderBase set on 'Debug Analytics'"));
    EXPECT_TRUE(model->GameLauched);
}

} // namespace
