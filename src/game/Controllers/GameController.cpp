/*
 * Runs the cycle of loading a level, ending it and leaving it, by calling the game model's
 * operations and starting loads and interstitials around them. Creation loads the saved model and
 * looks up the services, and the start then makes the first load. A level ends in FinishLevel,
 * reached from the level link's event or from the console, and is left through NextLevel or
 * RestartLevel, which meet in leaveLevel. From there control returns to LoadGame, at once or when
 * the interstitial event arrives. Operations that go through modelFor log an error and do nothing
 * without a game model.
 */
#include "game/Controllers/GameController.h"

#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/Advertising/HyperRewarded.h"
#include "game/Kernel/Advertising/Rewarded.h"
#include "game/Kernel/Console/ConsoleCommand.h"
#include "game/Kernel/HyperLoader.h"
#include "game/Kernel/SaveMeEx.h"
#include "game/Level/LevelController.h"
#include "game/Level/LevelLink.h"
#include "game/Models/Coins.h"

namespace Controllers {

// The saved state has to be in the model before OnStart, because LoadGame reads the level number
// from it. The three lookups may find nothing; that is not reported here but checked where each
// one is used.
void GameController::OnCreate() {
    if (gameModel) {
        Kernel::SaveMeEx::LoadMe(*gameModel);
    } else {
        engine::Log::error("Game: the game controller has no game model");
    }
    LevelLoader = runtime().find<Kernel::HyperLoader>();
    HyperRewarded = runtime().find<Kernel::Advertising::HyperRewarded>();
    Rewarded = runtime().find<Kernel::Advertising::Rewarded>();
    // Both calls on the link are undone in OnDestroy, in the reverse order.
    if (Gameplay::LevelLink* link = Gameplay::LevelLink::of(runtime())) {
        link->follow(*this, gameModel);
        link->LevelFinished.subscribe(this, &GameController::LevelFinished);
    }
}

void GameController::OnStart() {
    LoadGame();
}

// Either of the two interstitial handlers may still be waiting when the controller goes, so they
// are dropped by subscriber instead of by name.
void GameController::OnDestroy() {
    if (Rewarded) {
        Rewarded->InterstitialShownEvent.unsubscribeAll(this);
    }
    if (Gameplay::LevelLink* link = Gameplay::LevelLink::of(runtime())) {
        link->LevelFinished.unsubscribe(this, &GameController::LevelFinished);
        link->unfollow(*this);
    }
}

void GameController::LevelFinished(bool victory) {
    FinishLevel(victory, 1);
}

void GameController::LoadGame() {
    // A request made while a load is running is dropped, not queued, so two loads never overlap
    // through this path.
    if (!gameModel || gameModel->State == Models::GameState::Loading) {
        return;
    }
    // Taken before the model's own LoadLevel runs, so the loader gets the number that was current
    // when the load was asked for.
    const int32_t level = gameModel->Level;
    gameModel->LoadLevel();
    if (!LevelLoader) {
        engine::Log::error("Game: no level loader; the game stays in Loading");
        return;
    }
    // The callback can run after this controller is gone, so it captures a handle, which tests
    // false then, and not a bare this.
    engine::Handle<GameController> self(this);
    LevelLoader->LoadLevel(level, [self] {
        if (self) {
            self->checkLoadedLevel();
        }
        // The menu opens whatever checkLoadedLevel found, since that check only logs. A level
        // without its referee therefore still reaches the start menu.
        if (self && self->gameModel) {
            self->gameModel->StartMenu();
        }
    });
}

void GameController::checkLoadedLevel() const {
    const engine::Scene* scene = LevelLoader ? LevelLoader->GetLoadedLevelScene() : nullptr;
    if (!scene) {
        return; // nothing was loaded, which the loader has said
    }
    const Gameplay::LevelController* referee = runtime().find<Gameplay::LevelController>();
    // A LevelController that belongs to some other scene does not count: it has to sit in the
    // scene just loaded.
    if (referee && referee->sceneObject().scene() == scene) {
        return;
    }
    std::string line = "Game: the level scene ";
    line += scene->name();
    line += " has no LevelController; it ends only through the console";
    engine::Log::warning(line);
}

Models::GameModel* GameController::modelFor(const char* operation) const {
    if (!gameModel) {
        engine::Log::error(std::string("Game: ") + operation +
                           " ignored: the game controller has no game model");
    }
    return gameModel;
}

void GameController::BeginGame() {
    if (auto* model = modelFor("BeginGame")) {
        model->BeginGame(-1);
    }
}

void GameController::FinishLevel(bool victory, int32_t mul) {
    if (auto* model = modelFor("FinishLevel")) {
        // The coins go in first, so that they are part of the level's coins when the model
        // finishes the level. A defeat and the console commands get them too.
        model->AddLevelMoney(10);
        model->FinishLevel(victory, mul);
    }
}

void GameController::AddMoney(int32_t count) {
    if (auto* model = modelFor("AddMoney")) {
        model->AddLevelMoney(count);
    }
}

void GameController::EndLevelReward() {
    auto* model = modelFor("EndLevelReward");
    if (!model) {
        return;
    }
    // Only the part above the normal reward is added here, hence the minus one: with WinMul 3,
    // LevelMoney 50 and LevelMul 2 it adds 50 × 2 × 2 = 200. Without globals the factor is 1 - 1 =
    // 0 and nothing extra is added. The subtraction is done in 64 bits so that it cannot overflow.
    const int32_t extraMul = Models::Coins::Saturated(int64_t{globals ? globals->WinMul : 1} - 1);
    model->AddMoney(
        Models::Coins::Product(Models::Coins::Product(model->LevelMoney, extraMul), model->LevelMul));
}

void GameController::ItemUnlocked() {
    if (auto* model = modelFor("ItemUnlocked")) {
        model->Unlock();
    }
}

// Ends in LoadGame by one of two routes: directly when no interstitial is wanted or possible, or
// later from `handler`, which must unsubscribe itself and then load.
void GameController::leaveLevel(bool showInterstitial, void (GameController::*handler)()) {
    if (!globals || !globals->InterstitialEnabled || !showInterstitial) {
        LoadGame();
        return;
    }
    if (!Rewarded || !HyperRewarded) {
        // Without the ad coordinator no interstitial can be shown, and nothing would report one over.
        engine::Log::error("Game: no ad coordinator; loading without an interstitial");
        LoadGame();
        return;
    }
    // Subscribed before the interstitial is requested, so an event raised during that very call is
    // not missed.
    Rewarded->InterstitialShownEvent.subscribe(this, handler);
    HyperRewarded->ShowInterstitial();
}

void GameController::NextLevel(bool showInterstitial) {
    leaveLevel(showInterstitial, &GameController::RewardedOnInterstitialShownEvent);
}

void GameController::RestartLevel(bool showInterstitial) {
    leaveLevel(showInterstitial, &GameController::RewardedOnInterstitialShownEvent_OnLevelLose);
}

// Works once per subscription: it unsubscribes itself first, otherwise the next interstitial would
// start a load of its own. The defeat handler below does the same for itself.
void GameController::RewardedOnInterstitialShownEvent() {
    if (Rewarded) {
        Rewarded->InterstitialShownEvent.unsubscribe(this, &GameController::RewardedOnInterstitialShownEvent);
    }
    LoadGame();
}

void GameController::RewardedOnInterstitialShownEvent_OnLevelLose() {
    if (Rewarded) {
        Rewarded->InterstitialShownEvent.unsubscribe(
            this, &GameController::RewardedOnInterstitialShownEvent_OnLevelLose);
    }
    LoadGame();
}

// The level number is raised before NextLevel, because LoadGame reads it from the model. Passing
// false skips the interstitial.
void GameController::Revive() {
    auto* model = modelFor("Revive");
    if (!model) {
        return;
    }
    model->IncreaseLevel();
    NextLevel(false);
}

void GameController::StartMenu() {
    if (auto* model = modelFor("StartMenu")) {
        model->StartMenu();
    }
}

void GameController::Shop() {
    if (auto* model = modelFor("Shop")) {
        model->Shop();
    }
}

void GameController::WinLevel_Cmd() {
    FinishLevel(true, 1);
}

// Passes a multiplier of 0, unlike a defeat decided in the level, which comes through
// LevelFinished with 1.
void GameController::LoseLevel_Cmd() {
    FinishLevel(false, 0);
}

void GameController::GotoShop_Cmd() {
    Shop();
}

ENGINE_DEFINE_TYPE(GameController)

void GameController::describe(engine::TypeBuilder<GameController>& t) {
    t.field("gameModel", &GameController::gameModel);
    t.field("globals", &GameController::globals);
    t.property<Models::GameModel*>("GameModel", &GameController::GameModel, nullptr);
    t.property<Models::GlobalsModel*>("Globals", &GameController::Globals, nullptr);
    t.field("LevelLoader", &GameController::LevelLoader, engine::FieldFlag::ReadOnly);
    t.field("HyperRewarded", &GameController::HyperRewarded, engine::FieldFlag::ReadOnly);
    t.field("Rewarded", &GameController::Rewarded, engine::FieldFlag::ReadOnly);
    t.operation("LoadGame", &GameController::LoadGame);
    t.operation("BeginGame", &GameController::BeginGame);
    t.operation("EndLevelReward", &GameController::EndLevelReward);
    t.operation("ItemUnlocked", &GameController::ItemUnlocked);
    t.operation("RewardedOnInterstitialShownEvent", &GameController::RewardedOnInterstitialShownEvent);
    t.operation("RewardedOnInterstitialShownEvent_OnLevelLose",
                &GameController::RewardedOnInterstitialShownEvent_OnLevelLose);
    t.operation("Revive", &GameController::Revive);
    t.operation("StartMenu", &GameController::StartMenu);
    t.operation("Shop", &GameController::Shop);
    t.operation("FinishLevel", &GameController::FinishLevel, {"victory", "mul"});
    t.operation("AddMoney", &GameController::AddMoney, {"count"});
    t.operation("NextLevel", &GameController::NextLevel, {"showInterstitial"});
    t.operation("RestartLevel", &GameController::RestartLevel, {"showInterstitial"});
    // The console's buttons, run by their keys too.
    t.operation("WinLevel_Cmd", &GameController::WinLevel_Cmd)
        .attach(Kernel::ConsoleCommand("Win level", Kernel::ConsoleKey("W")));
    t.operation("LoseLevel_Cmd", &GameController::LoseLevel_Cmd)
        .attach(Kernel::ConsoleCommand("Lose level", Kernel::ConsoleKey("L")));
    t.operation("GotoShop_Cmd", &GameController::GotoShop_Cmd)
        .attach(Kernel::ConsoleCommand("Open shop", Kernel::ConsoleKey("S")));
}

} // namespace Controllers
