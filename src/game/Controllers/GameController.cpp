#include "game/Controllers/GameController.h"

#include "game/Kernel/SaveMeEx.h"

namespace Controllers {

void GameController::OnCreate() {
    if (gameModel) {
        Kernel::SaveMeEx::LoadMe(*gameModel);
    }
}

void GameController::describe(engine::TypeBuilder<GameController>& t) {
    t.field("gameModel", &GameController::gameModel);
    t.field("globals", &GameController::globals);
}

} // namespace Controllers
