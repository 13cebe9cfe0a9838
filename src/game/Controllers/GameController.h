#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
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
// operations that screens, the level controller, collectibles and the console call.
class GameController : public engine::Component {
    ENGINE_TYPE(GameController, engine::Component)

public:
    // Created before every other component.
    static constexpr int executionOrder = -1000;

    Models::GameModel* gameModel = nullptr;
    Models::GlobalsModel* globals = nullptr;

    Models::GameModel* GameModel() const { return gameModel; }
    Models::GlobalsModel* Globals() const { return globals; }

    void OnCreate() override;

    static void describe(engine::TypeBuilder<GameController>& t);
};

} // namespace Controllers
