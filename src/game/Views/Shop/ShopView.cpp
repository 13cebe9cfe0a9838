/*
 * Supplies the shop screen's visibility rule and its close action. Closing does not hide the
 * content directly: it asks the controller for the start menu and leaves hiding to the base's
 * state handler.
 */
#include "game/Views/Shop/ShopView.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/HyperCore.h"

namespace Views::Shop {

ENGINE_DEFINE_TYPE(ShopView)

void ShopView::describe(engine::TypeBuilder<ShopView>& t) {
    t.operation("ButtonClose_Clicked", &ShopView::ButtonClose_Clicked);
}

void ShopView::ButtonClose_Clicked() {
    Kernel::HyperCore::Click(true, engine::HapticPattern::Success);
    if (GameController) {
        GameController->StartMenu();
    }
}

bool ShopView::ShowsIn(Models::GameState state) const {
    return state == Models::GameState::Shop;
}

} // namespace Views::Shop
