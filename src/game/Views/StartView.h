#pragma once

#include "engine/core/objects/Handle.h"
#include "engine/ui/UiButton.h"
#include "game/Views/HyperView.h"

namespace Views {

// The start screen, visible in StartMenu. Its shop button is deactivated on every show and nothing turns
// it on again; the shop is still reachable through the console.
class StartView : public HyperView {
    ENGINE_TYPE(StartView, Views::HyperView)

public:
    engine::Handle<engine::UiButton> ShopButton;

    // Bound to the shop button's click: the model enters Shop.
    void ShopButton_Clicked();

    static void describe(engine::TypeBuilder<StartView>& t);

protected:
    bool ShowsIn(Models::GameState state) const override;
    void OnShow() override;
};

} // namespace Views
