/*
 * Shows its content only in Loading and leaves the event handling to the base.
 */
#include "game/Views/LoadingView.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace Views {

ENGINE_DEFINE_TYPE(LoadingView)

void LoadingView::describe(engine::TypeBuilder<LoadingView>&) {}

void LoadingView::OnCreate() {
    // Must come first: it finds the model that the subscription needs.
    HyperView::OnCreate();
    SubscribeStateChanged();
}

bool LoadingView::ShowsIn(Models::GameState state) const {
    return state == Models::GameState::Loading;
}

} // namespace Views
