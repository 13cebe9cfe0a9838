/*
 * Ties the visibility of one content object to the game model's state. Creation settles the
 * content and finds the model, start subscribes to the state event and destruction unsubscribes.
 * Each event then goes through GameModelStateChangedEvent to ShowsIn, the rule that derived views
 * override, and on to Show or Hide.
 */
#include "game/Views/HyperView.h"

#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Views {

ENGINE_DEFINE_TYPE(HyperView)

void HyperView::describe(engine::TypeBuilder<HyperView>& t) {
    t.field("HideOnAwake", &HyperView::HideOnAwake);
    t.field("View", &HyperView::View);
    t.field("GameModel", &HyperView::GameModel, engine::FieldFlag::ReadOnly);
    t.field("GameController", &HyperView::GameController, engine::FieldFlag::ReadOnly);
    t.property("IsVisible", &HyperView::IsVisible);
    t.operation("Hide", &HyperView::Hide);
    t.operation("Show", &HyperView::Show);
    t.operation("GameModelStateChangedEvent", &HyperView::GameModelStateChangedEvent);
}

void HyperView::OnCreate() {
    if (!View && transform().childCount() > 0) {
        View = engine::Handle<engine::SceneObject>(&transform().child(0)->sceneObject());
    }
    if (!View) {
        engine::Log::error("Views: " + typeInfo().name() + " on '" + sceneObject().name() +
                           "' has neither a View nor a child to show");
    }
    // This runs before the controller and model are looked up, so an OnHide override called from
    // here cannot count on either.
    if (HideOnAwake) {
        Hide();
    }
    GameController = runtime().find<Controllers::GameController>();
    GameModel = GameController ? GameController->GameModel() : nullptr;
    if (!GameModel) {
        engine::Log::error("Views: " + typeInfo().name() + " on '" + sceneObject().name() +
                           "' found no game controller with a model; it follows no state");
    }
}

void HyperView::OnStart() {
    SubscribeStateChanged();
}

void HyperView::OnDestroy() {
    UnsubscribeStateChanged();
}

void HyperView::SubscribeStateChanged() {
    // Without a model the view stays unsubscribed, and its visibility changes only through direct
    // calls to Show and Hide.
    if (GameModel) {
        GameModel->StateChangedEvent.subscribe(this, &HyperView::GameModelStateChangedEvent);
    }
}

void HyperView::UnsubscribeStateChanged() {
    if (GameModel) {
        GameModel->StateChangedEvent.unsubscribe(this, &HyperView::GameModelStateChangedEvent);
    }
}

void HyperView::Hide() {
    if (View) {
        View->setActive(false);
    }
    OnHide();
}

void HyperView::Show() {
    if (View) {
        View->setActive(true);
    }
    OnShow();
}

bool HyperView::IsVisible() const {
    return View && View->activeInHierarchy();
}

void HyperView::GameModelStateChangedEvent() {
    // The event carries no state, so the handler reads the model's current one.
    if (GameModel && ShowsIn(GameModel->State)) {
        Show();
    } else {
        Hide();
    }
}

// The base rule holds in no state: a view that does not override it is hidden by every state
// event.
bool HyperView::ShowsIn(Models::GameState) const {
    return false;
}

} // namespace Views
