#pragma once

#include "game/Views/HyperView.h"

namespace Views {

// The loading screen, visible in Loading. It subscribes on creation rather than before its first frame:
// the game controller sets Loading before any other view has started.
class LoadingView : public HyperView {
    ENGINE_TYPE(LoadingView, Views::HyperView)

public:
    void OnCreate() override;
    // Already subscribed on creation.
    void OnStart() override {}

    static void describe(engine::TypeBuilder<LoadingView>& t);

protected:
    bool ShowsIn(Models::GameState state) const override;
};

} // namespace Views
