/*
 * Plays the game's main flow from boot through win, loss, restart, revive and shop, driving it by
 * controller calls, console commands and keys. Each test boots to the start menu first, then
 * checks the model's state and coins, the active scene and, in some tests, the saved text. Level
 * changes run over several frames, so a test waits for the start menu to return before it looks at
 * the new scene.
 */
#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/input/Input.h"
#include "game/Kernel/SaveMeEx.h"
#include "support/GameFlowFixture.h"

namespace {

using Models::GameState;

TEST_F(GameFlow, FirstLaunchBootsIntoTheStartMenuOfTheFirstLevel) {
    // Created before the boot, so that errors logged while booting are counted too.
    engine::LogCapture log;
    bootToStartMenu();
    EXPECT_EQ(model().Level, 0);
    // Level counts from 0 while the displayed number counts from 1, so index 0 shows as "1".
    EXPECT_EQ(model().DisplayLevel(), "1");
    EXPECT_EQ(model().LevelMul, 1);
    EXPECT_EQ(activeLevel(), "Level1");
    EXPECT_EQ(rt().loadedSceneCount(), 2u);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << testing::PrintToString(log.texts());
    // The boot itself saves no game model.
    EXPECT_FALSE(data().read("GameModel.save"));
}

TEST_F(GameFlow, WinThroughTheConsoleBanksTheCoinsAndTheNextLevelLoads) {
    bootToStartMenu();
    // Without a running game the win command would only add its coins and leave the state and
    // level alone.
    controller().BeginGame();
    controller().AddMoney(5);
    command("Win level");
    EXPECT_EQ(model().State, GameState::LevelCompleted);
    // The 5 coins added above plus the 10 that the command itself adds.
    EXPECT_EQ(model().LevelMoney, 15);
    EXPECT_EQ(model().Money, 15);
    EXPECT_EQ(model().Level, 1);
    EXPECT_EQ(*data().read("GameModel.save"), R"({"Level":1,"Money":15})");

    // The watched multiplier video pays LevelMoney × (WinMul − 1) × LevelMul more.
    controller().EndLevelReward();
    // 15 × (3 − 1) × 1 = 30 on top of the 15 already banked. This has to precede the next load,
    // which sets LevelMoney back to 0.
    EXPECT_EQ(model().Money, 45);

    controller().NextLevel(false);
    EXPECT_EQ(model().State, GameState::Loading);
    ASSERT_TRUE(runUntil(GameState::StartMenu, 30));
    EXPECT_EQ(activeLevel(), "Level2");
    EXPECT_EQ(rt().loadedSceneCount(), 2u) << "the previous level is unloaded";
    EXPECT_EQ(model().LevelMoney, 0);
}

TEST_F(GameFlow, LoseKeepsLevelAndMoneyAndRestartReplaysTheSameLevel) {
    bootToStartMenu();
    controller().BeginGame();
    command("Lose level");
    EXPECT_EQ(model().State, GameState::LevelFailed);
    // The command's 10 coins count for the level only; a loss banks none of them in Money.
    EXPECT_EQ(model().LevelMoney, 10);
    EXPECT_EQ(model().Level, 0);
    EXPECT_EQ(model().Money, 0);

    controller().RestartLevel(true); // interstitials are off in the shipped tuning: loads at once
    EXPECT_EQ(model().State, GameState::Loading);
    EXPECT_EQ(ads().InterstitialShownEvent.count(), 0u);
    ASSERT_TRUE(runUntil(GameState::StartMenu, 30));
    EXPECT_EQ(activeLevel(), "Level1");
}

TEST_F(GameFlow, CommandsOutsideAGameOnlyAddTheFixedCoins) {
    bootToStartMenu();
    command("Win level");
    EXPECT_EQ(model().State, GameState::StartMenu);
    EXPECT_EQ(model().LevelMoney, 10);
    EXPECT_EQ(model().Money, 0);
    EXPECT_EQ(model().Level, 0);

    command("Open shop");
    EXPECT_EQ(model().State, GameState::Shop);
    controller().StartMenu();
    EXPECT_EQ(model().State, GameState::StartMenu);
}

TEST_F(GameFlow, ConsoleKeysRunTheControllerCommands) {
    bootToStartMenu();
    controller().BeginGame();
    engine::Input::of(rt()).keyDown("W");
    frames(1);
    EXPECT_EQ(model().State, GameState::LevelCompleted);
    // W is released before S goes down, so the next frame has only the S key held.
    engine::Input::of(rt()).keyUp("W");
    engine::Input::of(rt()).keyDown("S");
    frames(1);
    EXPECT_EQ(model().State, GameState::Shop);
}

TEST_F(GameFlow, ReviveMovesOnToTheFollowingLevel) {
    model(); // loaded before the boot, so the saved level can be prepared
    bootToStartMenu();
    model().Level = 7;
    // Saved before the restart, so that the second boot starts from index 7, which is Level8.
    Kernel::SaveMeEx::SaveMe(model());
    restart();
    bootToStartMenu();
    EXPECT_EQ(activeLevel(), "Level8");
    controller().BeginGame();
    controller().FinishLevel(false, 1);
    controller().Revive();
    EXPECT_EQ(model().Level, 8);
    EXPECT_EQ(*data().read("GameModel.save"), R"({"Level":8})");
    ASSERT_TRUE(runUntil(GameState::StartMenu, 30));
    EXPECT_EQ(activeLevel(), "Level9");
}

TEST_F(GameFlow, LevelsPastTheCatalogueCycleThroughItsLastEntries) {
    // 12 entries, the last 4 cycle: index 12 plays entry 8 (Level9), 15 entry 11 (Level12), 16 Level9.
    const std::pair<int, const char*> cases[] = {
        {11, "Level12"}, {12, "Level9"}, {15, "Level12"}, {16, "Level9"}};
    // The index is set after the boot has loaded its own level, so it takes effect at the restart.
    // The round is lost on purpose: a win would raise the index before the scene is chosen.
    for (const auto& [index, scene] : cases) {
        restart();
        bootToStartMenu();
        model().Level = index;
        controller().BeginGame();
        controller().FinishLevel(false, 1);
        controller().RestartLevel(false);
        ASSERT_TRUE(runUntil(GameState::StartMenu, 30));
        EXPECT_EQ(activeLevel(), scene) << "level index " << index;
    }
}

TEST_F(GameFlow, DevLevelReplacesTheCataloguesChoice) {
    bootToStartMenu();
    loader().LoadDevLevel = true;
    // Names the scene by its number, so 5 gives Level5, whereas a model index of 5 would give
    // Level6.
    loader().DevLevel = 5;
    controller().BeginGame();
    command("Win level");
    controller().NextLevel(false);
    ASSERT_TRUE(runUntil(GameState::StartMenu, 30));
    EXPECT_EQ(activeLevel(), "Level5");
    EXPECT_EQ(model().Level, 1) << "the model keeps its own level";
}

} // namespace
