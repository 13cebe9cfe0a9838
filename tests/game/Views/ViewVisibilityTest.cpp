/*
 * Drives the game through its states and checks which views show, and what the coin counter reads,
 * after each change. The views are reached directly as components, so no picture is drawn and no
 * finger position is looked up. ViewVisibility boots to the start menu first and then adds the
 * views it needs by hand, while BootScreens puts two views into the boot scene so that they live
 * through loading. In the hand-built tests the order matters: create the view, assign its handles,
 * run a frame, then change the state.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ViewsGame.h"
#include "engine/ui/UiButton.h"
#include "game/Views/CoinCounterView.h"
#include "game/Views/GameEnd/LoseView.h"
#include "game/Views/GameEnd/UnlockView.h"
#include "game/Views/GameEnd/VictoryView.h"
#include "game/Views/HyperUI.h"
#include "game/Views/LoadingView.h"
#include "game/Views/Shop/ShopView.h"
#include "game/Views/StartScreenPanel.h"
#include "game/Views/StartView.h"
#include "game/Views/WorldProgress/HyperProgressBar.h"
#include "game/Views/WorldProgress/WorldProgressBarView.h"

namespace {

using Models::GameState;
using Names = std::vector<std::string>;

// Starts with no views of its own; a test either calls buildAllViews() after booting or creates
// just the ones it needs.
class ViewVisibility : public ViewsGame {
protected:
    // One view of every kind, named after it.
    void buildAllViews() {
        // The order here is the order visible() reports, so moving an entry can break the expected
        // lists in the state table.
        views = {
            view<Views::LoadingView>("Loading"),
            view<Views::StartView>("Start"),
            view<Views::WorldProgress::WorldProgressBarView>("WorldBar"),
            view<Views::WorldProgress::HyperProgressBar>("ProgressBar"),
            view<Views::CoinCounterView>("Coins"),
            view<Views::GameEnd::VictoryView>("Victory"),
            view<Views::GameEnd::LoseView>("Lose"),
            view<Views::GameEnd::UnlockView>("Unlock"),
            view<Views::Shop::ShopView>("Shop"),
        };
        frames(1); // they subscribe before their first frame
    }

    // Walks the views in build order and returns the names of the showing ones. In the Shop state
    // the counter is met before the shop, which gives {"Coins", "Shop"}; the comparison is
    // order-sensitive.
    Names visible() const {
        Names out;
        for (const Views::HyperView* v : views) {
            if (v->IsVisible()) {
                out.push_back(v->sceneObject().name());
            }
        }
        return out;
    }

    // Plain pointers to components that belong to scene objects; destroying one of those objects
    // would leave a dangling entry for visible() to follow. Empty until buildAllViews() runs, and
    // then visible() returns an empty list.
    std::vector<Views::HyperView*> views;
};

TEST_F(ViewVisibility, EachStateShowsExactlyItsViews) {
    bootToStartMenu();
    model().Level = 1; // past the tutorial levels, so the world bar shows on the start screen
    buildAllViews();
    EXPECT_EQ(visible(), Names{}) << "views hide on creation";
    struct Case {
        GameState state;
        // Names in build order; an empty list means that every view must be hidden.
        Names shown;
    };
    // Columns: the state entered, the views visible in it.
    const Case cases[] = {
        {GameState::Loading, {"Loading"}},
        {GameState::StartMenu, {"Start", "WorldBar"}},
        {GameState::TutorialStep1Started, {}},
        {GameState::TutorialStep1Completed, {}},
        {GameState::TutorialStep1Failed, {}},
        {GameState::TutorialStep2Started, {}},
        {GameState::TutorialStep2Completed, {}},
        {GameState::TutorialStep2Failed, {}},
        {GameState::Game, {"ProgressBar", "Coins"}},
        {GameState::LevelCompleted, {"Victory"}},
        {GameState::LevelFailed, {"Lose"}},
        {GameState::ItemUnlocked, {"Unlock"}},
        {GameState::Advertisement, {}},
        {GameState::Shop, {"Coins", "Shop"}},
        {GameState::Unknown, {}},
    };
    // The same views go through all the states without a rebuild, so each row also checks that the
    // previous row's views went away: Shop must hide after its row for Unknown to come out empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        enter(c.state);
        EXPECT_EQ(visible(), c.shown);
    }
}

// The state is already StartMenu when it is set again, so this fails if setting an unchanged state
// skips the views. The button serves as the probe, as showing the view turns it off.
TEST_F(ViewVisibility, ReenteringTheStartMenuRunsTheShowStepAgain) {
    bootToStartMenu();
    auto* start = view<Views::StartView>("Start");
    auto* button = element<engine::UiButton>(*start, "ShopButton");
    start->ShopButton = engine::Handle<engine::UiButton>(button);
    frames(1);
    controller().StartMenu();
    EXPECT_TRUE(start->IsVisible());
    EXPECT_FALSE(button->sceneObject().activeInHierarchy()) << "the shop button hides on every show";

    // Turned on by hand so that the second show has something to undo; otherwise the last check
    // would pass without it.
    button->sceneObject().setActive(true);
    controller().StartMenu();
    EXPECT_TRUE(start->IsVisible());
    EXPECT_FALSE(button->sceneObject().activeInHierarchy());

    // The button still leads to the shop when a click reaches it.
    start->ShopButton_Clicked();
    EXPECT_EQ(model().State, GameState::Shop);
    EXPECT_FALSE(start->IsVisible());
}

TEST_F(ViewVisibility, CreationTakesTheFirstChildAndHidesOnlyWhenAsked) {
    bootToStartMenu();
    auto* hidden = view<Views::LoadingView>("Hidden");
    // The flag goes in through the setup callback because the hiding happens at creation; setting
    // it on the returned view would be too late.
    auto* shown = view<Views::LoadingView>("Shown", [](Views::LoadingView& v) { v.HideOnAwake = false; });
    ASSERT_TRUE(hidden->View);
    EXPECT_EQ(hidden->View->name(), "Content");
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_TRUE(shown->IsVisible());
    EXPECT_EQ(hidden->GameModel, &model());
    EXPECT_EQ(hidden->GameController.get(), &controller());

    // A view set explicitly is used instead of the first child.
    engine::SceneObject* other = rt().createObject("Other", bootScene());
    // The view still has its own first child, so the two checks below tell the cases apart:
    // "Other" is switched off and the child stays active.
    auto* explicitView = view<Views::LoadingView>(
        "Explicit", [other](Views::LoadingView& v) { v.View = engine::Handle<engine::SceneObject>(other); });
    EXPECT_FALSE(other->activeSelf());
    EXPECT_TRUE(explicitView->transform().child(0)->sceneObject().activeSelf());
}

TEST_F(ViewVisibility, PanelPressBeginsTheLevelAndTheUiRootHidesEveryView) {
    bootToStartMenu();
    engine::SceneObject* root = rt().createObject("UI", bootScene());
    root->addComponent<Views::HyperUI>();
    auto* coins = view<Views::CoinCounterView>("Coins");
    // HideAllViews() is called on the root, so the counter has to sit beneath it to be reached.
    coins->transform().setParent(&root->transform());
    auto* panel = element<Views::StartScreenPanel>(*root, "Panel");
    frames(1);

    EXPECT_EQ(panel->pointerEvents(), engine::PointerEvents::Down) << "the press, not the release";
    // Called directly with an empty event, so only the panel's reaction is tested, not the layout
    // or the raycast.
    panel->OnPointerDown({});
    EXPECT_EQ(model().State, GameState::Game);
    EXPECT_TRUE(coins->IsVisible());

    // The state is still Game, in which the counter shows, so the hiding can only come from this
    // call.
    root->getComponent<Views::HyperUI>()->HideAllViews();
    EXPECT_FALSE(coins->IsVisible());
}

// The coin counter reads the fields, never the events' amounts, and follows them while hidden too.
TEST_F(ViewVisibility, CoinCounterShowsBankedPlusLevelCoinsInEveryState) {
    bootToStartMenu();
    engine::UiText* text = nullptr;
    auto* coins = view<Views::CoinCounterView>("Coins");
    text = element<engine::UiText>(*coins, "Text");
    coins->Text = engine::Handle<engine::UiText>(text);
    frames(1);

    model().Money = 9'990; // changed behind the events' back: only a show or an event refreshes
    controller().BeginGame();
    EXPECT_EQ(text->text(), "9,990");
    // Level coins, kept apart from the banked 9,990: the sum is 10,005, which reads "10K".
    controller().AddMoney(15);
    EXPECT_EQ(text->text(), "10K");

    controller().StartMenu(); // hidden; the level coins go back to 0 with their event
    EXPECT_FALSE(coins->IsVisible());
    EXPECT_EQ(text->text(), "9,990");
    // Goes to the banked money: 9,990 + 2,000,000 = 2,009,990, shown as "2,009K" because the
    // thousands are cut off, not rounded up to 2,010K.
    model().AddMoney(2'000'000);
    EXPECT_EQ(text->text(), "2,009K") << "updated while hidden";

    controller().Shop();
    EXPECT_TRUE(coins->IsVisible());
    EXPECT_EQ(text->text(), "2,009K");
    // The banked part alone fills an int32_t, so the 15 level coins would overflow a plain 32-bit
    // sum. Held at 2,147,483,647, it reads "2,147M".
    model().Money = std::numeric_limits<int32_t>::max();
    controller().AddMoney(15);
    EXPECT_EQ(text->text(), "2,147M") << "the sum stops at the top rather than wrapping below 0";

    // Counted just before the destroy, so other subscribers to the event don't affect the result;
    // exactly one subscription has to go with the view.
    const size_t subscribed = model().MoneyChangedEvent.count();
    rt().destroy(&coins->sceneObject());
    frames(1);
    EXPECT_EQ(model().MoneyChangedEvent.count(), subscribed - 1);
}

// The loading screen is in the boot scene: it subscribes on creation, so it sees the Loading state the
// game controller sets before the other views start; the start screen only sees the start menu.
class BootScreens : public ViewsGame {
protected:
    // Each view gets a "Content" child because a view without an explicit one takes its first
    // child as the part to show and hide.
    nlohmann::json extraBootObjects() override {
        return nlohmann::json::parse(R"([
            {"name": "Loading", "components": [{"type": "LoadingView"}], "children": [{"name": "Content"}]},
            {"name": "Start", "components": [{"type": "StartView"}], "children": [{"name": "Content"}]}
        ])");
    }
};

TEST_F(BootScreens, LoadingScreenShowsDuringTheBootLoadAndTheStartScreenAfterIt) {
    ASSERT_NE(boot(), nullptr);
    auto* loading = rt().find<Views::LoadingView>();
    auto* start = rt().find<Views::StartView>();
    ASSERT_TRUE(loading && start);
    // One frame is enough to start the views but not to finish loading, which the next assertion
    // confirms before visibility is checked.
    frames(1);
    ASSERT_EQ(model().State, GameState::Loading);
    EXPECT_TRUE(loading->IsVisible());
    EXPECT_FALSE(start->IsVisible());
    ASSERT_TRUE(runUntil(GameState::StartMenu, 30));
    EXPECT_FALSE(loading->IsVisible());
    EXPECT_TRUE(start->IsVisible());
}

} // namespace
