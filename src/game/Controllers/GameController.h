#pragma once

#include <cstdint>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "game/Models/GameModel.h"
#include "game/Models/GlobalsModel.h"

namespace Kernel {
class HyperLoader;
namespace Advertising {
class HyperRewarded;
class Rewarded;
} // namespace Advertising
} // namespace Kernel

namespace Controllers {

// Drives the game through its states: boots into the start menu of the saved level and offers the
// operations that the start screen, the level controller, collectibles, the end-of-level screens, the
// shop and the debug console call. It changes the model only through the model's operations.
class GameController : public engine::Component {
    ENGINE_TYPE(GameController, engine::Component)

public:
    // Created before every other component.
    static constexpr int executionOrder = -1000;

    Models::GameModel* gameModel = nullptr;
    Models::GlobalsModel* globals = nullptr;
    // Found on creation.
    engine::Handle<Kernel::HyperLoader> LevelLoader;
    engine::Handle<Kernel::Advertising::HyperRewarded> HyperRewarded;
    engine::Handle<Kernel::Advertising::Rewarded> Rewarded;

    Models::GameModel* GameModel() const { return gameModel; }
    Models::GlobalsModel* Globals() const { return globals; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // Loads the model's level, unless a load is already running; the start menu follows when it is ready.
    void LoadGame();
    void BeginGame();
    // Adds the fixed 10 coins to the level's coins, then lets the model finish the level.
    void FinishLevel(bool victory, int32_t mul);
    // Collected coins go to the level's coins, not to the bank.
    void AddMoney(int32_t count);
    // Banks the extra coins of a watched multiplier video.
    void EndLevelReward();
    void ItemUnlocked();
    // Both load the model's current level: after a victory the next one, after a defeat the same one.
    // With interstitials enabled and asked for, the load waits for the interstitial to be over.
    void NextLevel(bool showInterstitial);
    void RestartLevel(bool showInterstitial);
    void RewardedOnInterstitialShownEvent();
    void RewardedOnInterstitialShownEvent_OnLevelLose();
    // Moves the player on to the following level instead of replaying the failed one.
    void Revive();
    void StartMenu();
    void Shop();

    // Debug console commands.
    void WinLevel_Cmd();
    void LoseLevel_Cmd();
    void GotoShop_Cmd();

    static void describe(engine::TypeBuilder<GameController>& t);

private:
    // A level's referee decided it (through the runtime's LevelLink): a victory or a defeat at ×1.
    void LevelFinished(bool victory);
    // The model, or null (logged) for an operation that cannot run without it.
    Models::GameModel* modelFor(const char* operation) const;
    void leaveLevel(bool showInterstitial, void (GameController::*handler)());
    // A level scene without its referee can neither be won nor lost by playing: said once per load.
    void checkLoadedLevel() const;
};

} // namespace Controllers
