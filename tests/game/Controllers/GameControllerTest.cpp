/*
 * Builds a game controller on an otherwise bare runtime and calls its public operations in a row,
 * first without and then with its two model assets. The controller works on the same object for a
 * whole round, so an operation starts from whatever state the earlier ones left. Getting through
 * both rounds without a crash is the main result; the captured log then shows that the missing
 * parts were reported.
 */
#include "game/Controllers/GameController.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/objects/SceneObject.h"
#include "game/GameTypes.h"
#include "game/Models/GameModel.h"
#include "game/Models/GlobalsModel.h"
#include "support/GameRuntime.h"
#include "support/TempFolder.h"

namespace {

using Controllers::GameController;

// A game controller alone: no loader, no ad coordinator, and a model only when asked.
class GameControllerAlone : public ::testing::Test {
protected:
    GameControllerAlone() { game::registerGameTypes(); }

    // The models are assigned after addComponent, so they are in place before the test's first
    // step but not while the component is being added.
    GameController* controller(bool withModel) {
        auto* c = rt.createObject("Game")->addComponent<GameController>();
        if (withModel) {
            c->gameModel = rt.assets().add<Models::GameModel>("GameModel");
            c->globals = rt.assets().add<Models::GlobalsModel>("GlobalsModel");
            c->globals->InterstitialEnabled = true;
        }
        return c;
    }

    // Members are destroyed in reverse order, so the runtime goes first, while the log capture and
    // the data folder it may still write to exist.
    testing_support::TempFolder data{testing_support::TempFolder::Role::PersistentData, "controller"};
    engine::LogCapture log;
    testing_support::GameRuntime rt;
};

// Every operation the screens, the console and scripted runs may call degrades to a logged no-op or a
// load without the missing collaborator; none dereferences it.
TEST_F(GameControllerAlone, NoOperationNeedsAMissingCollaborator) {
    // The order matters: BeginGame and FinishLevel come before the reward and level-change calls,
    // as they would in play.
    const std::function<void(GameController&)> operations[] = {
        [](GameController& c) { c.LoadGame(); },
        [](GameController& c) { c.BeginGame(); },
        [](GameController& c) { c.FinishLevel(true, 2); },
        [](GameController& c) { c.AddMoney(5); },
        [](GameController& c) { c.EndLevelReward(); },
        [](GameController& c) { c.ItemUnlocked(); },
        [](GameController& c) { c.NextLevel(true); },
        [](GameController& c) { c.RestartLevel(true); },
        [](GameController& c) { c.RewardedOnInterstitialShownEvent(); },
        [](GameController& c) { c.RewardedOnInterstitialShownEvent_OnLevelLose(); },
        [](GameController& c) { c.Revive(); },
        [](GameController& c) { c.StartMenu(); },
        [](GameController& c) { c.Shop(); },
        [](GameController& c) { c.WinLevel_Cmd(); },
        [](GameController& c) { c.LoseLevel_Cmd(); },
        [](GameController& c) { c.GotoShop_Cmd(); },
    };
    for (bool withModel : {false, true}) {
        GameController* c = controller(withModel);
        rt.step();
        for (const auto& operation : operations) {
            operation(*c);
        }
        // This step runs the frame that follows the calls while the controller still exists. The
        // one after destroy lets the removal finish before the next round creates another object
        // named Game.
        rt.step();
        rt.destroy(&c->sceneObject());
        rt.step();
    }
    // The log is not cleared between rounds, so a message from either round satisfies these
    // checks.
    EXPECT_TRUE(log.contains("Game: FinishLevel ignored: the game controller has no game model"));
    EXPECT_TRUE(log.contains("Game: no level loader; the game stays in Loading"));
    EXPECT_TRUE(log.contains("Game: no ad coordinator; loading without an interstitial"));
}

} // namespace
