/*
 * Subscribes to the model's state on creation, once the base step has found the model.
 */
#include "game/Views/LoadingView.h"

namespace Views {

void LoadingView::describe(engine::TypeBuilder<LoadingView>&) {}

void LoadingView::OnCreate() {
    HyperView::OnCreate();
    SubscribeStateChanged();
}

bool LoadingView::ShowsIn(Models::GameState state) const {
    return state == Models::GameState::Loading;
}

} // namespace Views
