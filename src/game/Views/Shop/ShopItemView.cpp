/*
 * Draws one shop item from its model's purchase and unlock state and turns a press into a
 * selection. Select first clears the cells of the same type, then marks its own model and
 * highlight, and finally reports to the tab above it, which handles saving.
 */
#include "game/Views/Shop/ShopItemView.h"

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Views/Shop/ShopTabViewBase.h"

namespace Views::Shop {

namespace {

void setShown(const engine::Handle<engine::UiImage>& image, bool shown) {
    if (image) {
        image->sceneObject().setActive(shown);
    }
}

} // namespace

ENGINE_DEFINE_TYPE(ShopItemView)

void ShopItemView::describe(engine::TypeBuilder<ShopItemView>& t) {
    t.field("Model", &ShopItemView::Model);
    t.field("HiddenImage", &ShopItemView::HiddenImage);
    t.field("LockedImage", &ShopItemView::LockedImage);
    t.field("SelectedImage", &ShopItemView::SelectedImage);
    t.field("ThumbImage", &ShopItemView::ThumbImage);
    t.field("LockedColor", &ShopItemView::LockedColor);
    t.operation("Refresh", &ShopItemView::Refresh);
    t.operation("Select", &ShopItemView::Select);
    t.operation("Deselect", &ShopItemView::Deselect);
}

void ShopItemView::OnStart() {
    Refresh();
}

void ShopItemView::Refresh() {
    if (!Model) {
        return;
    }
    const bool owned = Model->IsPurchased;
    const bool unlocked = Model->IsUnlocked();
    // Ownership outweighs the unlock state: an owned item shows neither mark. With owned false and
    // unlocked true, the cover is off, the lock is on and the thumbnail is tinted.
    setShown(HiddenImage, !owned && !unlocked);
    setShown(LockedImage, !owned && unlocked);
    // Only the highlight goes off; the model's ViewSelected stays as it was. A caller that wants
    // both a refresh and a selection must select last.
    setShown(SelectedImage, false);
    if (ThumbImage) {
        ThumbImage->setSprite(Model->Thumb);
        ThumbImage->setColor(unlocked && !owned ? LockedColor : engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    }
}

void ShopItemView::Select() {
    if (!Model) {
        return;
    }
    // One highlighted item per type, across every tab.
    for (ShopItemView* cell : runtime().findAll<ShopItemView>()) {
        if (cell->Model && cell->Model->Type == Model->Type) {
            cell->Deselect();
        }
    }
    // Set after the loop, because the loop can reach this cell too and Deselect would undo the
    // selection.
    Model->ViewSelected = true;
    setShown(SelectedImage, true);
    if (auto* tab = sceneObject().getComponentInParent<ShopTabViewBase>(true)) {
        tab->OnItemSelected(Model);
    }
}

void ShopItemView::Deselect() {
    if (Model) {
        Model->ViewSelected = false;
    }
    setShown(SelectedImage, false);
}

uint32_t ShopItemView::pointerEvents() const {
    return engine::PointerEvents::Down;
}

void ShopItemView::OnPointerDown(const engine::PointerEvent&) {
    Select();
}

} // namespace Views::Shop
