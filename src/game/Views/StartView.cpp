/*
 * Supplies the start screen's visibility rule and passes the shop button's click on to the game
 * controller.
 */
#include "game/Views/StartView.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Views {

ENGINE_DEFINE_TYPE(StartView)

void StartView::describe(engine::TypeBuilder<StartView>& t) {
    t.field("ShopButton", &StartView::ShopButton);
    t.operation("ShopButton_Clicked", &StartView::ShopButton_Clicked);
}

void StartView::ShopButton_Clicked() {
    if (GameController) {
        GameController->Shop();
    }
}

bool StartView::ShowsIn(Models::GameState state) const {
    return state == Models::GameState::StartMenu;
}

void StartView::OnShow() {
    // Show has already activated the content by now; this switches off only the button's own
    // object.
    if (ShopButton) {
        ShopButton->sceneObject().setActive(false);
    }
}

} // namespace Views
