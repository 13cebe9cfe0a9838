/*
 * Plays the booted game through ads, level ends and restarts, and checks the events raised, the
 * state and level reached, and the analytics reported. Edits to the boot scene come before the
 * boot, while settings assets and globals are changed after it. Two clocks matter: running the
 * loop carries videos and level loads forward, and moving the wall clock by hand passes the
 * interstitial interval or adds play time without running frames.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/base/WallClock.h"
#include "engine/core/data/Assets.h"
#include "engine/services/AdNetworkSettings.h"
#include "support/GameFlowFixture.h"

namespace {

using Models::GameState;

// Compares whole names, so "Start Level 0" and "Levels:0:Started" are counted apart; an absent
// name gives 0.
size_t countOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

TEST_F(GameFlow, RewardedVideoThroughTheSimulatedNetworkReportsAfterTheVideo) {
    bootToStartMenu();
    std::vector<bool> results;
    engine::Connection listening = ads().RewardedShownEvent.connect([&](bool s) { results.push_back(s); });
    adWrapper().ShowRewarded("ExtraCoins");
    EXPECT_TRUE(results.empty()) << "a real network answers on later frames";
    loop().runSeconds(2.0);
    EXPECT_TRUE(results.empty()) << "the shipped video lasts 3 s";
    // Four seconds in total now, past the end of the 3 s video.
    loop().runSeconds(2.0);
    // The event is raised twice for one watched video, so a listener must not take the closing
    // false as a lost reward.
    EXPECT_EQ(results, (std::vector<bool>{true, false})) << "reward earned, then closed";
    EXPECT_EQ(countOf(analyticsNames(), "Rewarded:ExtraCoins:Triggered"), 1u);
}

TEST_F(GameFlow, ClosingTheVideoEarlyEarnsNothing) {
    bootToStartMenu();
    auto* settings = rt().assets().load<engine::AdNetworkSettings>("AdNetworkSettings");
    ASSERT_NE(settings, nullptr);
    // Changed after the boot and still obeyed: the network reads the same loaded asset that load()
    // returns here.
    settings->closeVideoEarly = true;
    settings->closeVideoAfterSeconds = 1.0f;
    std::vector<bool> results;
    engine::Connection listening = ads().RewardedShownEvent.connect([&](bool s) { results.push_back(s); });
    adWrapper().ShowRewarded("Revive");
    // Longer than the full 3 s video, so a reward given at its normal end despite the early close
    // would be caught.
    loop().runSeconds(4.0);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(countOf(analyticsNames(), "Rewarded:Revive:Triggered"), 0u);
}

TEST_F(GameFlow, BuiltInProviderAnswersInsideTheRequestAndReportsBeforeTheScreen) {
    useBootScene([](nlohmann::json& scene) { fieldsOf(scene, "Ads", "Rewarded")["Debug"] = true; });
    bootToStartMenu();
    std::vector<std::string> seenByScreen;
    // Copies the names reported so far at the moment the event is raised; the last of them shows
    // that the analytics report came before this listener ran.
    engine::Connection listening =
        ads().RewardedShownEvent.connect([&](bool) { seenByScreen = analyticsNames(); });
    adWrapper().ShowRewarded("Revive");
    ASSERT_FALSE(seenByScreen.empty()) << "raised inside the request";
    EXPECT_EQ(seenByScreen.back(), "Rewarded:Revive:Triggered");
    EXPECT_EQ(adWrapper().LastReason(), "Revive");
}

TEST_F(GameFlow, BuiltInInterstitialIsOverInsideTheRequest) {
    useBootScene([](nlohmann::json& scene) { fieldsOf(scene, "Ads", "Rewarded")["Debug"] = true; });
    bootToStartMenu();
    globals().InterstitialEnabled = true;
    engine::WallClock::advanceSeconds(46.0);
    // Read before the ad is shown, because showing it restarts the countdown and makes this value
    // grow.
    const int64_t before = ads().NextInterstitialIn();
    controller().BeginGame();
    command("Win level");
    controller().NextLevel(true);
    EXPECT_GT(ads().NextInterstitialIn(), before) << "shown: the interval starts again";
    // No frame has run since NextLevel, so the ad must have opened and closed inside that call;
    // with the simulated network the state would still be LevelCompleted.
    EXPECT_EQ(model().State, GameState::Loading) << "the load started within the request";
    ASSERT_TRUE(runUntil(GameState::StartMenu, 30));
    EXPECT_EQ(activeLevel(), "Level2");
}

TEST_F(GameFlow, NoVideoAvailableChangesNothingAndRaisesNothing) {
    bootToStartMenu();
    rt().assets().load<engine::AdNetworkSettings>("AdNetworkSettings")->rewardedFill = false;
    int raised = 0;
    engine::Connection listening = ads().RewardedShownEvent.connect([&](bool) { ++raised; });
    // A level other than 0, so that LastLevel() staying 0 shows that the refused request was not
    // recorded.
    model().Level = 3;
    adWrapper().ShowRewarded("Unlock");
    loop().runSeconds(4.0);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(adWrapper().LastReason(), "");
    EXPECT_EQ(adWrapper().LastLevel(), 0);
}

TEST_F(GameFlow, InterstitialWaitsForTheIntervalAndTheLoadWaitsForTheInterstitial) {
    bootToStartMenu();
    globals().InterstitialEnabled = true;
    controller().BeginGame();
    command("Win level");
    // Early in the run the interval has not passed: no ad, the level loads at once.
    controller().NextLevel(true);
    EXPECT_EQ(model().State, GameState::Loading);
    // A handler left behind here would still be subscribed when the second request shows its ad.
    EXPECT_EQ(ads().InterstitialShownEvent.count(), 0u) << "the handler removed itself";
    ASSERT_TRUE(runUntil(GameState::StartMenu, 30));

    engine::WallClock::advanceSeconds(46.0);
    controller().BeginGame();
    command("Win level");
    controller().NextLevel(true);
    EXPECT_EQ(model().State, GameState::LevelCompleted) << "waiting for the interstitial to close";
    // Half of the 2 s interstitial: the load must still be held back.
    loop().runSeconds(1.0);
    EXPECT_EQ(model().State, GameState::LevelCompleted);
    ASSERT_TRUE(runUntil(GameState::StartMenu, 120)); // the shipped interstitial lasts 2 s
    EXPECT_EQ(activeLevel(), "Level3");
    // The count is 2 although the first request showed no ad, so this event does not measure ads
    // seen.
    EXPECT_EQ(countOf(analyticsNames(), "Interstitials:ShowSucceeded"), 2u) << "every request is reported";
}

TEST_F(GameFlow, FailedInterstitialShowStillLetsTheGameGoOn) {
    bootToStartMenu();
    globals().InterstitialEnabled = true;
    // The ad reports ready and then fails to show. That failure has to release the waiting restart
    // as a close would, or the start menu is never reached.
    rt().assets().load<engine::AdNetworkSettings>("AdNetworkSettings")->showFailsAfterReady = true;
    engine::WallClock::advanceSeconds(46.0);
    controller().BeginGame();
    command("Lose level");
    controller().RestartLevel(true);
    ASSERT_TRUE(runUntil(GameState::StartMenu, 60));
    EXPECT_EQ(activeLevel(), "Level1");
}

TEST_F(GameFlow, FailFailWinReportsOneStartTwoFailsAndTheTotalPlayTime) {
    bootToStartMenu();
    for (int attempt = 0; attempt < 3; ++attempt) {
        controller().BeginGame();
        engine::WallClock::advanceSeconds(10.0);
        if (attempt < 2) {
            controller().FinishLevel(false, 1);
            // Two defeats put 200 s between attempts; if they counted, the total would be about
            // 230 s instead of 30.
            engine::WallClock::advanceSeconds(100.0); // on the defeat screen: not play time
            controller().RestartLevel(false);
        } else {
            controller().FinishLevel(true, 1);
            controller().NextLevel(false);
        }
        // The level loads over several frames, and the next BeginGame needs the start menu that
        // follows.
        ASSERT_TRUE(runUntil(GameState::StartMenu, 30));
    }
    auto names = analyticsNames();
    EXPECT_EQ(countOf(names, "Start Level 0"), 3u);
    // Reported for the first attempt at the level only, unlike "Start Level 0", which comes with
    // every attempt.
    EXPECT_EQ(countOf(names, "Levels:0:Started"), 1u);
    EXPECT_EQ(countOf(names, "Fail Level 0"), 2u);
    EXPECT_EQ(countOf(names, "Levels:0:Failed"), 2u);
    EXPECT_EQ(countOf(names, "Complete Level 0"), 1u);
    const auto events = analyticsEvents();
    // The play time is carried in the event's value, which the list of names does not hold, so the
    // event itself is looked up.
    const auto completed = std::find_if(events.begin(), events.end(), [](const nlohmann::json& e) {
        return e["kind"] == "design" && e["name"] == "Levels:0:Completed";
    });
    ASSERT_NE(completed, events.end());
    EXPECT_EQ(countOf(names, "Levels:0:Completed"), 1u);
    // Three attempts of 10 s each; the frames between the calls add a little wall time.
    EXPECT_NEAR((*completed)["value"].get<double>(), 30.0, 0.5);
}

TEST_F(GameFlow, SessionsAreNumberedAcrossRunsOfTheProgram) {
    bootToStartMenu();
    engine::WallClock::advanceSeconds(60.0);
    restart(); // the first run quits
    bootToStartMenu();
    auto names = analyticsNames();
    // GameLaunched appears once for both runs, and the first run's Played comes from its quit,
    // before the second session starts.
    const std::vector<std::string> expected = {"GameLaunched", "Session:0:Started", "Session:0:Played",
                                               "Session:1:Started"};
    std::vector<std::string> sessions;
    std::copy_if(names.begin(), names.end(), std::back_inserter(sessions),
                 [](const std::string& n) { return n == "GameLaunched" || n.rfind("Session:", 0) == 0; });
    EXPECT_EQ(sessions, expected);
}

TEST_F(GameFlow, VictoriesUnlockAnItemThatCanBeBoughtAndSurvivesARestart) {
    bootToStartMenu();
    Models::ItemModel* first = shop().GetCurrentUnlockableItem();
    ASSERT_NE(first, nullptr);
    int victories = 0;
    // The limit of 10 ends the loop if progress stalls, and the assertion after it then fails
    // instead of the test hanging.
    while (!first->IsUnlocked() && victories < 10) {
        controller().BeginGame();
        command("Win level"); // the victory screen adds the item's unlock progress as it shows
        ++victories;
        // After the unlocking victory the game stays on the victory screen, from where
        // ItemUnlocked() is called.
        if (!first->IsUnlocked()) {
            controller().NextLevel(false);
            ASSERT_TRUE(runUntil(GameState::StartMenu, 30));
        }
    }
    ASSERT_TRUE(first->IsUnlocked());
    controller().ItemUnlocked();
    EXPECT_EQ(model().State, GameState::ItemUnlocked);
    // The unlock screen offered it as it showed, once: it is suggested and not offered again.
    EXPECT_TRUE(first->UnlockSuggested);
    EXPECT_EQ(shop().GetLastUnlockedItemToShow(), nullptr);
    shop().PurchaseItem(first);
    EXPECT_NE(shop().GetCurrentUnlockableItem(), first);
    // Copied before the restart, so that the item can be loaded again by name without using the
    // first run's pointer.
    const std::string name = first->name();

    restart();
    bootToStartMenu();
    auto* again = rt().assets().load<Models::ItemModel>(name);
    EXPECT_TRUE(again->IsPurchased);
    EXPECT_TRUE(again->UnlockSuggested);
    EXPECT_EQ(again->UnlockProgress, 100);
}

} // namespace
