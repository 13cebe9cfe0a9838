/*
 * Boots the game without a display and checks what follows: which scene ends up active, whether
 * equal seeds give equal states, and whether progress outlives a restart. The tests drive it
 * through the fixture, where `boot()` or `game::startGame` brings up the first scene and
 * `frames()` then advances the game far enough for the level to load. `restart()` begins another
 * run over the same data folder, so scenes, objects and assets are looked up again after it. The
 * last test needs no boot, as it only matches names against a list of paths.
 */
#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/base/WallClock.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/StateHash.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/GameBoot.h"
#include "game/Kernel/HyperLoader.h"
#include "game/Kernel/SaveMeEx.h"
#include "game/Models/GameModel.h"
#include "game/Models/GlobalsModel.h"
#include "support/HeadlessGame.h"

namespace {

using BootScene = HeadlessGame;

TEST_F(BootScene, BootsAndMakesTheSavedLevelsSceneActive) {
    // A kill in the middle of a save left its temporary; the boot removes it (and nothing else).
    data().write("GameModel.save.tmp-k1LLed", R"({"Level":)");
    // Shares the prefix of the file above but ends in five characters instead of six, so a cleanup
    // that matched on the prefix alone would fail here.
    data().write("GameModel.save.tmp-short", "not a temporary of a save");
    // Capturing starts before the boot, so that errors logged while booting count in the check
    // below too.
    engine::LogCapture log;
    engine::Scene* bootScene = boot();
    ASSERT_NE(bootScene, nullptr);
    EXPECT_EQ(rt().activeScene(), bootScene);
    EXPECT_EQ(data().readOr("GameModel.save.tmp-k1LLed"), "<none>");
    EXPECT_EQ(data().readOr("GameModel.save.tmp-short"), "not a temporary of a save");

    frames(6);

    // The boot scene stays loaded beside the level, which makes two.
    ASSERT_EQ(rt().loadedSceneCount(), 2u);
    engine::Scene* level = rt().activeScene();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name(), "Level1");
    EXPECT_EQ(level->buildIndex(), 1);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << testing::PrintToString(log.texts());

    // Template instances are expanded with their own names and children.
    engine::SceneObject* tree = rt().findObject("Tree 2");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->scene(), level);
    EXPECT_EQ(tree->tag(), "Prop");
    EXPECT_NE(tree->transform().find("Crown"), nullptr);
    EXPECT_NEAR(tree->transform().eulerAngles().y, 105.0f, 1e-3f);
}

TEST_F(BootScene, SameSeedSameState) {
    // A shake draws from the shared generator every step, so the fingerprint depends on its sequence;
    // the enemies' idle animation draws its blend from it as well.
    auto run = [this](uint64_t seed) {
        restart(seed);
        // Set before `boot()`, so that nothing in the boot reads a different time from one run to
        // the next.
        engine::WallClock::useManual(fixedStartTicks); // the same calendar time for every run
        boot();
        frames(2);
        engine::SceneObject* tree = rt().findObject("Tree");
        // An ASSERT returns without a value, which a lambda returning the hash can't do; hence
        // EXPECT and the `if`.
        EXPECT_NE(tree, nullptr);
        if (tree) {
            engine::Tweens::of(rt()).shakePosition(tree->transform(), glm::vec3(1.0f), 10.0f, 50);
        }
        frames(60);
        return engine::StateHash::of(rt());
    };
    uint64_t first = run(7);
    EXPECT_EQ(run(7), first);
    // Without this a hash that ignored the random sequence would pass as well.
    EXPECT_NE(run(8), first);
}

TEST_F(BootScene, ShippedModelAssetSavesIntoTheDataFolderAndSurvivesARestart) {
    auto* model = rt().assets().load<Models::GameModel>("GameModel");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(rt().assets().load<Models::GameModel>("GameModel"), model); // loaded once, shared
    EXPECT_EQ(rt().assets().load<Models::GlobalsModel>("Globals")->WinMul, 3);

    Kernel::SaveMeEx::LoadMe(*model);
    model->BeginGame(0);
    model->AddLevelMoney(25);
    model->FinishLevel(true, 1);
    // Compared as text, so key order and spacing count too: renaming or reordering the saved
    // fields fails here.
    EXPECT_EQ(data().readOr("GameModel.save"), R"({"Level":1,"Money":25})");

    restart();
    auto* again = rt().assets().load<Models::GameModel>("GameModel");
    ASSERT_NE(again, nullptr);
    Kernel::SaveMeEx::LoadMe(*again);
    EXPECT_EQ(again->Level, 1);
    EXPECT_EQ(again->Money, 25);
    // The index counts from 0 and the shown number from 1, so index 1 reads "2".
    EXPECT_EQ(again->DisplayLevel(), "2");
}

TEST_F(BootScene, BootsIntoANamedLevelThatThenPlaysLikeAnyOther) {
    engine::LogCapture log;
    // The shipped level 7 sits at build index 7; the saved level index stays 0.
    std::optional<int32_t> index = game::findSceneByName(rt().buildList(), "Level7");
    ASSERT_EQ(index, 7);
    ASSERT_NE(game::startGame(rt(), index), nullptr);
    frames(10);
    ASSERT_NE(rt().activeScene(), nullptr);
    EXPECT_EQ(rt().activeScene()->name(), "Level7");
    auto* model = rt().assets().load<Models::GameModel>("GameModel");
    EXPECT_EQ(model->State, Models::GameState::StartMenu);
    // Starting at a chosen scene leaves the player's progress as it was.
    EXPECT_EQ(model->Level, 0);
    EXPECT_EQ(rt().find<Kernel::HyperLoader>()->CurrentLevel.scene, "Level7");
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u) << testing::PrintToString(log.texts());
}

TEST_F(BootScene, ScenesAreFoundByTheirFileNameWithoutFolderOrExtension) {
    // "Level1" is there twice and the first, index 1, wins. Only the last extension is dropped, so
    // "Cave.backup" is a name of its own and doesn't answer to "Cave".
    const std::vector<std::string> list = {"scenes/Boot.json", "scenes/Level1.json", "worlds/a/Level1.json",
                                           "Cave.json", "scenes/Cave.backup.json"};
    // name, build index (-1: none)
    const std::pair<const char*, int> cases[] = {
        {"Boot", 0},    {"Level1", 1},       {"Cave", 3},           {"Cave.backup", 4},
        {"level1", -1}, {"Level1.json", -1}, {"scenes/Level1", -1}, {"", -1},
    };
    for (const auto& [name, expected] : cases) {
        std::optional<int32_t> found = game::findSceneByName(list, name);
        EXPECT_EQ(found.value_or(-1), expected) << name;
    }
}

} // namespace
