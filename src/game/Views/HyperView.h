#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "game/Controllers/GameController.h"
#include "game/Models/GameModel.h"
#include "game/Models/GameState.h"

namespace Views {

// The base of every view: a component on a UI object that owns one content object and shows or hides
// it by itself whenever the game model's state changes. There is no screen switcher; each view compares
// the new state with its own rule (ShowsIn) and follows.
class HyperView : public engine::Component {
    ENGINE_TYPE(HyperView, engine::Component)

public:
    // Hide the content when the view is created.
    bool HideOnAwake = true;
    // The content object; its activation is the view's visibility. Unset: the first child's object.
    engine::Handle<engine::SceneObject> View;
    // Taken on creation from the first live game controller.
    Models::GameModel* GameModel = nullptr;
    engine::Handle<Controllers::GameController> GameController;

    // The creation step: take the first child as the content when none is set, hide when asked, then find
    // the game controller and its model. Views that need more run this first.
    void OnCreate() override;
    // Subscribes the state handler before the first frame (LoadingView does it on creation instead).
    void OnStart() override;
    void OnDestroy() override;

    // Deactivates the content, then runs OnHide.
    virtual void Hide();
    // Activates the content, then runs OnShow; also when it is visible already.
    virtual void Show();
    // The content is active in the hierarchy.
    virtual bool IsVisible() const;

    // The handler of the model's StateChangedEvent: Show when the view's rule holds, Hide otherwise.
    virtual void GameModelStateChangedEvent();

    static void describe(engine::TypeBuilder<HyperView>& t);

protected:
    virtual void OnShow() {}
    virtual void OnHide() {}
    // The view's rule: whether it is visible in this state of the model.
    virtual bool ShowsIn(Models::GameState state) const;

    void SubscribeStateChanged();
    void UnsubscribeStateChanged();
};

} // namespace Views
