#pragma once

#include "game/Views/HyperView.h"

namespace Views::Shop {

// The shop screen, visible in Shop. It only closes: the tabs and cells below it look after themselves.
class ShopView : public HyperView {
    ENGINE_TYPE(ShopView, Views::HyperView)

public:
    // Bound to the close button: click with the Success pattern, then back to the start menu.
    void ButtonClose_Clicked();

    static void describe(engine::TypeBuilder<ShopView>& t);

protected:
    bool ShowsIn(Models::GameState state) const override;
};

} // namespace Views::Shop
