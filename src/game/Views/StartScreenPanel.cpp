/*
 * Turns a press into the start of the game by asking for pointer-down events alone. The controller
 * is looked up at each press, and without one the press does nothing.
 */
#include "game/Views/StartScreenPanel.h"

#include "engine/core/loop/Runtime.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Controllers/GameController.h"

namespace Views {

ENGINE_DEFINE_TYPE(StartScreenPanel)

void StartScreenPanel::describe(engine::TypeBuilder<StartScreenPanel>&) {}

uint32_t StartScreenPanel::pointerEvents() const {
    return engine::PointerEvents::Down;
}

void StartScreenPanel::OnPointerDown(const engine::PointerEvent&) {
    if (auto* controller = runtime().find<Controllers::GameController>()) {
        controller->BeginGame();
    }
}

} // namespace Views
