#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/UiRect.h"
#include "game/Models/GameState.h"
#include "support/GameUiFixture.h"

namespace {

using Models::GameState;

// The boot scene's buttons pressed as a finger presses them: down and up at the element's centre
// through Input's queue, so the layout, the raycast, the claim and the bound calls all take part.
class UiInput : public GameUi {
protected:
    void forgetSaves() {
        for (const auto& entry : std::filesystem::directory_iterator(data().path())) {
            std::filesystem::remove_all(entry.path());
        }
    }
};

TEST_F(UiInput, TappingTheStartScreenBeginsTheLevel) {
    bootToStartMenu();
    frames(1);
    auto& input = engine::Input::of(rt());
    input.pointerDown(engine::UiSystem::screenCenter(*element("UI/StartView/Content/Safe/StartScreenPanel")));
    frames(1);
    EXPECT_EQ(model().State, GameState::Game) << "the press begins it, not the release";
    EXPECT_TRUE(input.pointerClaimed()) << "gameplay does not also steer with the start tap";
    input.pointerUp();
    frames(1);
    EXPECT_TRUE(shown("UI/HUD/HyperProgressBar/Content"));
    EXPECT_FALSE(shown("UI/StartView/Content"));
}

// The ways on from a victory and a defeat, with the videos' button sets (the shipped tuning) and
// without them (the plain next and restart buttons).
TEST_F(UiInput, EndOfLevelButtonsLoadTheNextOrTheSameLevel) {
    struct Case {
        bool videos;        // HyperRewarded.UseWinMultiplier and UseRevive
        bool win;           // the level is won (the next one loads), else lost (it loads again)
        const char* button; // under the screen's Buttons
    };
    // The shipped tuning first: the others run on a copy of the boot scene without the videos.
    const Case cases[] = {
        {true, true, "NoThanks"},
        {true, false, "NoThanks"},
        {false, true, "Next"},
        {false, false, "Restart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.win ? " after a victory" : " after a defeat"));
        if (!c.videos) {
            useBootScene([](nlohmann::json& scene) {
                auto& f = fieldsOf(scene, "Ads", "HyperRewarded");
                f["UseWinMultiplier"] = false;
                f["UseRevive"] = false;
            });
        } else {
            restart();
        }
        forgetSaves(); // each case from a first launch: no level reached, no unlock progress
        bootToStartMenu();
        ASSERT_EQ(model().Level, 0);
        controller().BeginGame();
        command(c.win ? "Win level" : "Lose level");
        frames(2);
        const std::string screen =
            c.win ? "UI/VictoryView/Content/Safe/Buttons/" : "UI/LoseView/Content/Safe/Buttons/";
        EXPECT_EQ(shown(screen + (c.win ? "GetMul" : "Revive")), c.videos);
        tap(screen + c.button);
        ASSERT_TRUE(runUntil(GameState::StartMenu, 60));
        const int32_t after = c.win ? 1 : 0;
        EXPECT_EQ(model().Level, after);
        EXPECT_EQ(activeLevel(), "Level" + std::to_string(after + 1));
    }
}

// The multiplier's video plays on the simulated network; its end pays the level twice more and loads
// the next level.
TEST_F(UiInput, TheMultiplierVideoPaysThreeTimesTheLevel) {
    bootToStartMenu();
    controller().BeginGame();
    controller().AddMoney(15);
    command("Win level");
    frames(2);
    ASSERT_EQ(model().Money, 25);
    tap("UI/VictoryView/Content/Safe/Buttons/GetMul");
    ASSERT_TRUE(runUntil(GameState::StartMenu, 600));
    EXPECT_EQ(model().Money, 75);
    EXPECT_EQ(activeLevel(), "Level2");
}

// The start view turns its shop button off whenever it shows; turned on again, it opens the shop. The
// tabs' buttons bring their tab to the front, a cell takes the selection, and the close button leads
// back to the start screen.
TEST_F(UiInput, ShopOpensFromItsButtonAndClosesAgain) {
    bootToStartMenu();
    frames(1);
    const std::string shopButton = "UI/StartView/Content/Safe/ShopButton";
    EXPECT_FALSE(shown(shopButton));
    element(shopButton)->setActive(true);
    frames(1);
    tap(shopButton);
    ASSERT_EQ(model().State, GameState::Shop);
    EXPECT_TRUE(shown("UI/HUD/CoinCounterView/Content"));

    const std::string tabs = "UI/ShopView/Content/Safe/Panel/Tabs/";
    auto front = [&] {
        const auto& children = element(tabs.substr(0, tabs.size() - 1))->transform().children();
        return children.back()->sceneObject().name();
    };
    EXPECT_EQ(front(), "Balls");
    tap(tabs + "Trails/Button");
    EXPECT_EQ(front(), "Trails");
    tap(tabs + "Trails/Body/Scroll/Pages/Page 1/Smoke");
    EXPECT_TRUE(shown(tabs + "Trails/Body/Scroll/Pages/Page 1/Smoke/Selected"));
    EXPECT_EQ(shop().Select(Models::ItemType{1}).front()->ViewSelected, true);

    tap("UI/ShopView/Content/Safe/Close");
    EXPECT_EQ(model().State, GameState::StartMenu);
    EXPECT_FALSE(shown("UI/ShopView/Content"));
}

// A phone's notch (insets from the top) moves the HUD down by as much, while the backdrops still cover
// the whole screen.
TEST_F(UiInput, TheHudKeepsClearOfTheNotch) {
    for (const float inset : {0.0f, 120.0f}) {
        SCOPED_TRACE(inset);
        restart();
        engine::Input::of(rt()).setSafeAreaInsets({0.0f, inset, 0.0f, 0.0f});
        bootToStartMenu();
        controller().BeginGame();
        frames(2);
        // The coin pill hangs 210 units below the top, 100 high, on the 1080 x 1920 screen.
        const glm::vec2 coins =
            engine::UiSystem::screenCenter(*element("UI/HUD/CoinCounterView/Content/Pill"));
        EXPECT_NEAR(coins.y, 1920.0f - 260.0f - inset, 0.5f);
        command("Lose level");
        frames(2);
        const engine::UiRect* backdrop =
            element("UI/LoseView/Content/Backdrop")->getComponent<engine::UiRect>();
        EXPECT_NEAR(backdrop->height(), 1920.0f, 0.5f);
    }
}

// The console's invisible corner button opens it; its "Win level" widget wins the running level.
TEST_F(UiInput, ConsoleButtonOpensTheConsoleWhoseWinButtonWins) {
    bootToStartMenu();
    controller().BeginGame();
    frames(1);
    tap("HyperConsole/ConsoleCanvas/ActivateButton");
    ASSERT_TRUE(console().Visible());
    frames(1); // the widgets are laid out in the container before a finger can find them
    engine::SceneObject* container = element("HyperConsole/ConsoleCanvas/Container");
    ASSERT_NE(container, nullptr);
    engine::SceneObject* win = nullptr;
    for (engine::Transform* child : container->transform().children()) {
        auto* caption = child->sceneObject().getComponentInChildren<engine::UiText>();
        if (caption && caption->text() == "Win level") {
            win = &child->sceneObject();
        }
    }
    ASSERT_NE(win, nullptr);
    auto& input = engine::Input::of(rt());
    input.pointerDown(engine::UiSystem::screenCenter(*win));
    frames(1);
    input.pointerUp();
    frames(1);
    EXPECT_EQ(model().State, GameState::LevelCompleted);
    EXPECT_TRUE(shown("UI/VictoryView/Content"));

    tap("HyperConsole/ConsoleCanvas/ActivateButton");
    EXPECT_FALSE(console().Visible());
    EXPECT_FALSE(shown("HyperConsole/ConsoleCanvas/Container"));
}

} // namespace
