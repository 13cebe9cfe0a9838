/*
 * Plays levels of the booted game to victory or defeat and checks what the end screens show, pay
 * and load next. A test boots to the start menu, builds the screen it needs, and only then ends
 * the level, so the screen is in place when the state changes. It then calls the button handlers
 * directly and reads coins, state and ad subscriptions from the shared models. The two fixtures
 * differ in their ad provider: with the simulated network a video's result arrives while the loop
 * runs, with the built-in one it arrives inside the click.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ViewsGame.h"
#include "engine/services/AdNetworkSettings.h"
#include "game/Views/GameEnd/LoseView.h"
#include "game/Views/GameEnd/LoseViewRvHandler.h"
#include "game/Views/GameEnd/UnlockView.h"
#include "game/Views/GameEnd/VictoryView.h"
#include "game/Views/GameEnd/VictoryViewRvHandler.h"

namespace {

using engine::HapticPattern;
using Models::GameState;
using Views::GameEnd::LoseView;
using Views::GameEnd::UnlockView;
using Views::GameEnd::VictoryView;

// The end-of-level screens over the shipped game, with the simulated ad network (videos end after 3 s
// with "earned", then "closed").
class EndScreens : public ViewsGame {
protected:
    // Assembles the victory screen by hand: labels under the view, and an unlock block whose
    // effect, percentage and two pictures are children of one container. Hiding the container
    // therefore takes the whole block off the screen, and scaling it moves everything together.
    VictoryView* victoryScreen() {
        auto* v = view<VictoryView>("Victory", [this](VictoryView& s) { s.Globals = &globals(); });
        v->LevelText = handle(element<engine::UiText>(*v, "Level"));
        v->MulText = handle(element<engine::UiText>(*v, "Mul"));
        v->LevelMoneyText = handle(element<engine::UiText>(*v, "LevelMoney"));
        engine::SceneObject* container = rt().createObject("Unlock", bootScene());
        container->transform().setParent(&v->View->transform());
        v->UnlockContainer = engine::Handle<engine::SceneObject>(container);
        engine::SceneObject* fx = rt().createObject("Fx", bootScene());
        fx->transform().setParent(&container->transform());
        v->UnlockFx = engine::Handle<engine::SceneObject>(fx);
        v->UnlockText = handle(element<engine::UiText>(*container, "Percent"));
        v->EmptyImage = handle(element<engine::UiImage>(*container, "Empty"));
        v->UnlockImage = handle(element<engine::UiImage>(*container, "Full"));
        // The frame runs only after every handle is assigned, so the view's first update finds its
        // fields complete.
        frames(1);
        return v;
    }

    LoseView* loseScreen() {
        auto* v = view<LoseView>("Lose");
        v->LevelText = handle(element<engine::UiText>(*v, "Level"));
        frames(1);
        return v;
    }

    // Needs the shop controller besides its picture, because the item on offer comes from the
    // shop's progression.
    UnlockView* unlockScreen() {
        auto* v = view<UnlockView>("UnlockScreen", [this](UnlockView& s) {
            s.ShopController = engine::Handle<Controllers::ShopController>(&shop());
        });
        v->UnlockImage = handle(element<engine::UiImage>(*v, "Item"));
        frames(1);
        return v;
    }

    template <class T> static engine::Handle<T> handle(T* t) { return engine::Handle<T>(t); }

    // Plays the current level to a victory that collected `coins` before the fixed 10.
    void win(int coins = 0) {
        // BeginGame comes before the money, so the coins belong to the level being played. With 15
        // coins the level is worth 15 + 10 = 25.
        controller().BeginGame();
        controller().AddMoney(coins);
        command("Win level");
        // A fatal assertion in a helper leaves only the helper; the calling test carries on, so
        // its later failures may stem from this one.
        ASSERT_EQ(model().State, GameState::LevelCompleted);
    }
    void lose() {
        controller().BeginGame();
        command("Lose level");
        ASSERT_EQ(model().State, GameState::LevelFailed);
    }

    // Returns the loaded settings by reference. Tests change them between requests to decide how
    // the next video ends, so a change must come before the click it is meant for.
    engine::AdNetworkSettings& network() {
        return *rt().assets().load<engine::AdNetworkSettings>("AdNetworkSettings");
    }

    // Every unlockable item fully progressed, so the progression has no current item.
    void unlockEverything() {
        for (Models::ItemModel* i : shop().Model->Items) {
            if (i->Unlockable) {
                i->UnlockProgress = 100;
            }
        }
    }
};

// The built-in provider: every video is watched to the end inside the request.
class EndScreensInstantAds : public EndScreens {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the flag is in place before the
    // game boots.
    EndScreensInstantAds() { debugAds = true; }
};

TEST_F(EndScreensInstantAds, VictoryScreenShowsTheCreditedCoinsAndTheVideoTriplesThem) {
    bootToStartMenu();
    // Set before the victory, since both the button's label and the payout depend on it.
    globals().WinMul = 3;
    VictoryView* v = victoryScreen();
    win(15);
    EXPECT_TRUE(v->IsVisible());
    // The label counts from 1 and the model from 0: the first win moves the model's level to 1,
    // shown as 2.
    EXPECT_EQ(v->LevelText->text(), "LEVEL 2") << "the victory already advanced the level";
    EXPECT_EQ(v->MulText->text(), "GET X3");
    EXPECT_EQ(v->LevelMoneyText->text(), "25");
    EXPECT_EQ(model().Money, 25);

    // Drops whatever was played up to the victory, so the comparison below sees the click alone.
    haptics->played.clear();
    v->onBtnExtraMul_Clicked();
    // 25 coins are already credited, and the video adds (3 - 1) * 25 = 50.
    EXPECT_EQ(model().Money, 75) << "the video adds (WinMul - 1) times the level's coins";
    EXPECT_EQ(model().State, GameState::Loading) << "on to the next level, without an interstitial";
    EXPECT_EQ(haptics->played, std::vector<HapticPattern>{HapticPattern::Success});
    EXPECT_EQ(ads().RewardedShownEvent.count(), 1u) << "only the ad wrapper stays subscribed";

    // A finish call with a huge multiplier: the figures stop at the top instead of wrapping below 0.
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    controller().BeginGame();
    // 75 coins are already in the model, so adding a level figure at the int32_t maximum would
    // overflow without a limit.
    controller().FinishLevel(true, top);
    ASSERT_TRUE(v->IsVisible());
    EXPECT_EQ(v->LevelMoneyText->text(), std::to_string(top));
    EXPECT_EQ(model().Money, top);
    // The balance is already at the maximum, so any extra payment has to leave it unchanged.
    v->onBtnExtraMul_Clicked();
    EXPECT_EQ(model().Money, top) << "the video's extra coins saturate too";
}

TEST_F(EndScreens, ItemCompletedDuringTheShowCountsUpShakesAndLeadsToTheUnlockScreen) {
    bootToStartMenu();
    VictoryView* v = victoryScreen();
    Models::ItemModel* current = shop().GetCurrentUnlockableItem();
    ASSERT_NE(current, nullptr);
    current->UnlockProgress = 80;
    // 80 + 20 reaches exactly 100, which completes the item during this show.
    current->UnlockAmount = 20;
    win();

    EXPECT_TRUE(v->UnlockContainer->activeSelf());
    EXPECT_EQ(v->UnlockImage->sprite, current->UnlockFull);
    EXPECT_EQ(v->EmptyImage->sprite, current->UnlockEmpty);
    EXPECT_EQ(v->UnlockText->text(), "80%");
    EXPECT_FLOAT_EQ(v->UnlockImage->fillAmount(), 0.8f);
    // The model is at its final value while the label still reads 80%. The animation only replays
    // a change that has already been stored, so leaving the screen early loses no progress.
    EXPECT_EQ(current->UnlockProgress, 100) << "the progress is added and saved at once";
    EXPECT_TRUE(v->UnlockFx->activeSelf()) << "the effect shows at once";
    EXPECT_TRUE(v->ItemUnlockedThisShow());

    engine::Transform& block = v->UnlockContainer->transform();
    // The checks sample one timeline: 0.95 s is before the count starts, 1.5 s is during it, 1.9 s
    // is during the shake, and 2.4 s is after both.
    loop().runSeconds(0.95);
    EXPECT_EQ(v->UnlockText->text(), "80%") << "the count waits a second";
    loop().runSeconds(0.55);
    // stoi stops at the percent sign, so the label can be read as a number.
    const int shownPercent = std::stoi(v->UnlockText->text());
    EXPECT_GT(shownPercent, 80);
    EXPECT_LT(shownPercent, 100);
    EXPECT_EQ(block.localScale(), glm::vec3(1.0f)) << "the shake starts at 1.7 s";
    loop().runSeconds(0.4);
    EXPECT_NE(block.localScale(), glm::vec3(1.0f)) << "shaking";
    loop().runSeconds(0.5);
    EXPECT_EQ(v->UnlockText->text(), "100%");
    EXPECT_FLOAT_EQ(v->UnlockImage->fillAmount(), 1.0f);
    EXPECT_EQ(block.localScale(), glm::vec3(1.0f)) << "the shake ends where it began";

    // An unwatched video still leads on, to the unlock screen, without the extra coins.
    network().closeVideoEarly = true;
    // Taken after the win has been credited, so only extra coins from the video could change it.
    const int money = model().Money;
    v->onBtnExtraMul_Clicked();
    // Long enough for the shortened video to report closed without a reward.
    loop().runSeconds(1.5);
    // The item completed in this show decides the destination; without one the same screen goes
    // straight to loading.
    EXPECT_EQ(model().State, GameState::ItemUnlocked);
    EXPECT_EQ(model().Money, money);
}

TEST_F(EndScreens, WithoutAnUnlockableItemTheBlockHidesAndNextOrNoThanksLoadTheNextLevel) {
    bootToStartMenu();
    // Must come before the win: the block is hidden because the progression has no item to show at
    // that moment.
    unlockEverything();
    VictoryView* v = victoryScreen();
    for (auto press : {&VictoryView::onBtnNext_Clicked, &VictoryView::onBtnNo_Clicked}) {
        const int level = model().Level;
        win();
        EXPECT_FALSE(v->UnlockContainer->activeSelf());
        // Checked apart from its container because activeSelf reports only the object's own
        // switch.
        EXPECT_FALSE(v->UnlockFx->activeSelf());
        (v->*press)();
        EXPECT_EQ(model().State, GameState::Loading);
        // Waiting for the start menu lets the second pass begin its own level from the same state
        // as the first.
        ASSERT_TRUE(runUntil(GameState::StartMenu, 30));
        // Exactly one step: the win advances the level, and the button must not advance it again.
        EXPECT_EQ(model().Level, level + 1);
    }
}

TEST_F(EndScreens, RepeatedMultiplierClicksAreActedOnOnce) {
    bootToStartMenu();
    unlockEverything();
    VictoryView* v = victoryScreen();
    win(15);
    const size_t before = ads().RewardedShownEvent.count();
    v->onBtnExtraMul_Clicked();
    v->onBtnExtraMul_Clicked();
    // Two clicks leave a single subscription, so there is just one listener that could act on a
    // result.
    EXPECT_EQ(ads().RewardedShownEvent.count(), before + 1);
    // The network refuses the second request while the first video plays and reports it closed on the
    // next frame; that first result is the one acted on, and the video's later reward is not paid.
    loop().runSeconds(4.0);
    // Only 15 + 10 from the win; no multiplied coins were added.
    EXPECT_EQ(model().Money, 25);
    EXPECT_EQ(ads().RewardedShownEvent.count(), before);
    // Checks only that the victory screen was left, since loading may be at any point after four
    // seconds.
    EXPECT_NE(model().State, GameState::LevelCompleted);
}

TEST_F(EndScreens, DefeatScreenShowsTheFailedLevelAndRestartAndNoThanksReplayIt) {
    bootToStartMenu();
    LoseView* v = loseScreen();
    for (auto press : {&LoseView::onBtnRestart_Clicked, &LoseView::onBtnNo_Clicked}) {
        // Each pass fails the same level again. A defeat does not advance it, so the label, the
        // level index and the loaded level must be identical for both buttons.
        lose();
        EXPECT_TRUE(v->IsVisible());
        EXPECT_EQ(v->LevelText->text(), "LEVEL 1");
        haptics->played.clear();
        (v->*press)();
        EXPECT_EQ(haptics->played, std::vector<HapticPattern>{HapticPattern::Success});
        EXPECT_EQ(model().State, GameState::Loading);
        ASSERT_TRUE(runUntil(GameState::StartMenu, 30));
        EXPECT_EQ(model().Level, 0);
        EXPECT_EQ(activeLevel(), "Level1");
    }
}

TEST_F(EndScreens, ReviveMovesOnOnlyWhenTheVideoWasWatched) {
    bootToStartMenu();
    LoseView* v = loseScreen();
    lose();
    const size_t before = ads().RewardedShownEvent.count();
    // The first attempt ends unrewarded and the second is watched, on the same open screen. This
    // also shows that a refused revive leaves the button usable.
    network().closeVideoEarly = true;
    v->onRevive_Clicked();
    loop().runSeconds(1.5);
    EXPECT_EQ(model().State, GameState::LevelFailed) << "the defeat screen stays";
    EXPECT_TRUE(v->IsVisible());
    EXPECT_EQ(ads().RewardedShownEvent.count(), before) << "the handler removed itself";

    network().closeVideoEarly = false;
    v->onRevive_Clicked();
    // Runs past the 3 s video, so that both its reward and its closing have been reported.
    loop().runSeconds(3.5);
    ASSERT_TRUE(runUntil(GameState::StartMenu, 60));
    // A watched revive goes on to the following level instead of replaying the failed one.
    EXPECT_EQ(model().Level, 1);
    EXPECT_EQ(activeLevel(), "Level2");
}

TEST_F(EndScreensInstantAds, UnlockScreenOffersAnItemOnceAndClaimOwnsItAndLoadsTheNextLevel) {
    bootToStartMenu();
    Models::ItemModel* current = shop().GetCurrentUnlockableItem();
    ASSERT_NE(current, nullptr);
    // Completed directly in the model, so the unlock screen has something to offer without playing
    // a level.
    current->UnlockProgress = 100;
    UnlockView* v = unlockScreen();
    controller().ItemUnlocked();
    ASSERT_TRUE(v->IsVisible());
    EXPECT_EQ(v->Current(), current);
    EXPECT_TRUE(current->UnlockSuggested);
    // The flag is looked up in the written save as well as in memory, since an offer made once has
    // to stay made after a restart.
    EXPECT_NE(data().readOr(current->name() + ".save").find(R"("UnlockSuggested":true)"), std::string::npos);
    EXPECT_EQ(v->UnlockImage->sprite, current->UnlockFull);

    v->onClaim_Clicked();
    EXPECT_TRUE(current->IsPurchased);
    // Claiming also selects the item for its type; ownership alone would not change what is in
    // use.
    EXPECT_EQ(shop().Model->GetSelectedItem(current->Type), current);
    EXPECT_EQ(model().State, GameState::Loading);
    ASSERT_TRUE(runUntil(GameState::StartMenu, 30));

    // Offered once: the next show has nothing left to offer, and claim then goes on without a video.
    controller().ItemUnlocked();
    EXPECT_EQ(v->Current(), nullptr);
    EXPECT_FALSE(v->UnlockImage->enabled()) << "no stale picture";
    v->onClaim_Clicked();
    EXPECT_EQ(adWrapper().LastReason(), "Unlock") << "no second request";
    EXPECT_EQ(model().State, GameState::Loading);
}

TEST_F(EndScreens, DecliningTheUnlockLeavesTheItemUnownedAndLoadsTheNextLevel) {
    bootToStartMenu();
    UnlockView* v = unlockScreen();
    struct Case {
        const char* name;
        bool video; // claim with an unwatched video, or no thanks
    };
    for (const Case c : {Case{"unwatched video", true}, Case{"no thanks", false}}) {
        SCOPED_TRACE(c.name);
        // Fetched again on each pass: the item completed in the previous pass is no longer the
        // current one, so the second case works on a fresh item.
        Models::ItemModel* current = shop().GetCurrentUnlockableItem();
        ASSERT_NE(current, nullptr);
        current->UnlockProgress = 100;
        controller().ItemUnlocked();
        // In the second pass this also proves that the declined item is not offered again,
        // although it is still complete and unowned.
        ASSERT_EQ(v->Current(), current);
        if (c.video) {
            network().closeVideoEarly = true;
            v->onClaim_Clicked();
            loop().runSeconds(1.5);
        } else {
            v->onBtnNo_Clicked();
        }
        EXPECT_FALSE(current->IsPurchased);
        EXPECT_TRUE(current->UnlockSuggested);
        EXPECT_TRUE(runUntil(GameState::StartMenu, 30));
    }
}

// Columns: the switch's value; which of the three buttons is active after the handler started.
TEST_F(EndScreens, ButtonSetsFollowTheSwitchesOnceAtStart) {
    bootToStartMenu();
    // Each pass builds new objects, because a handler that has started keeps its choice. Both
    // switches are set again at the top, so the flip at the end of a pass does not carry over.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        adWrapper().UseWinMultiplier = on;
        adWrapper().UseRevive = on;
        engine::SceneObject* victory = rt().createObject("VictoryButtons", bootScene());
        engine::SceneObject* defeat = rt().createObject("LoseButtons", bootScene());
        auto button = [&](engine::SceneObject& parent, const char* name) {
            engine::SceneObject* b = rt().createObject(name, bootScene());
            b->transform().setParent(&parent.transform());
            return engine::Handle<engine::SceneObject>(b);
        };
        auto* vh = victory->addComponent<Views::GameEnd::VictoryViewRvHandler>();
        vh->btnGetMul = button(*victory, "GetMul");
        vh->btnNoThanks = button(*victory, "NoThanks");
        vh->btnNext = button(*victory, "Next");
        auto* lh = defeat->addComponent<Views::GameEnd::LoseViewRvHandler>();
        lh->btnRevive = button(*defeat, "Revive");
        lh->btnNoThanks = button(*defeat, "NoThanks");
        lh->btnRestart = button(*defeat, "Restart");
        // This frame starts the handlers, so the switches and all six buttons have to be set
        // before it.
        frames(1);
        adWrapper().UseWinMultiplier = !on; // too late for handlers that have started
        adWrapper().UseRevive = !on;
        frames(2);
        EXPECT_EQ(vh->btnGetMul->activeSelf(), on);
        EXPECT_EQ(vh->btnNoThanks->activeSelf(), on);
        // The two button sets exclude each other: either the video button together with its
        // refusal, or the single plain button.
        EXPECT_EQ(vh->btnNext->activeSelf(), !on);
        EXPECT_EQ(lh->btnRevive->activeSelf(), on);
        EXPECT_EQ(lh->btnNoThanks->activeSelf(), on);
        EXPECT_EQ(lh->btnRestart->activeSelf(), !on);
    }
}

} // namespace
