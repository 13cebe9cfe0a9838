#pragma once

#include <cstdint>

#include "engine/core/objects/Color.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiImage.h"
#include "game/Models/ItemModel.h"

namespace Views::Shop {

// One cell of the shop: shows an item's state (hidden cover while locked, lock mark while unlocked but
// not owned, plain when owned) and its thumbnail, and selects it when pressed. Any cell can be selected
// in the view; only owned items become the saved selection.
class ShopItemView : public engine::Component, public engine::PointerHandler {
    ENGINE_TYPE(ShopItemView, engine::Component)

public:
    Models::ItemModel* Model = nullptr;
    engine::Handle<engine::UiImage> HiddenImage;
    engine::Handle<engine::UiImage> LockedImage;
    engine::Handle<engine::UiImage> SelectedImage;
    engine::Handle<engine::UiImage> ThumbImage;
    // The thumbnail's tint while the item is unlocked but not owned.
    engine::Color LockedColor{0.5f, 0.5f, 0.5f, 1.0f};

    // Refreshes itself once, before its first frame.
    void OnStart() override;

    void Refresh();
    // Clears the selection of every cell of the same item type, selects this one and tells its tab.
    void Select();
    void Deselect();

    uint32_t pointerEvents() const override;
    void OnPointerDown(const engine::PointerEvent& e) override;

    static void describe(engine::TypeBuilder<ShopItemView>& t);
};

} // namespace Views::Shop
