#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/objects/AssetName.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/ui/UiScrollSnap.h"
#include "game/Controllers/ShopController.h"
#include "game/Models/ItemModel.h"
#include "game/Models/ItemType.h"

namespace Views::Shop {

class ShopItemView;

// One tab of the shop: the items of one type as pages of cells in a page-snapping list, one paginator
// mark per page. Its cells are its descendants and report their selection to it. Nothing in the game
// calls the building blocks below; a tab that wants them derives from this one.
class ShopTabViewBase : public engine::Component {
    ENGINE_TYPE(ShopTabViewBase, engine::Component)

public:
    // ---- Core ----
    engine::Handle<Controllers::ShopController> Controller;
    // ---- Config ----
    Models::ItemType ItemType{};
    int32_t ItemsPerPage = 6;
    // Parent of the pages (the scroll list's content).
    engine::Handle<engine::SceneObject> Content;
    engine::Handle<engine::SceneObject> PaginatorContainer;
    engine::Handle<engine::UiScrollSnap> ScrollContainer;
    // ---- Prefabs ----
    // One cell, carrying a ShopItemView.
    engine::AssetRef<engine::AssetKind::Template> ItemViewPrefab;
    engine::AssetRef<engine::AssetKind::Template> PaginatorItemPrefab;
    engine::AssetRef<engine::AssetKind::Template> ShopPageViewPrefab;
    // ---- Debug ----
    // Blank items appended to the list, to try layouts; must stay 0 in a build.
    int32_t NumFakeItems = 0;
    // The item last selected on this tab.
    Models::ItemModel* Selected = nullptr;

    // A cell of this tab was selected: selection sound and pattern, then remember and save the item.
    virtual void OnItemSelected(Models::ItemModel* item);

    static void describe(engine::TypeBuilder<ShopTabViewBase>& t);

protected:
    // Builds the pages under Content, the cells under the pages and the paginator marks.
    void PopulateItems();
    // Destroys every child of Content.
    void ClearItems();
    // Refreshes every active cell among the tab's descendants.
    void Refresh();
    // Refreshes every active cell, then selects the last one, in hierarchy order, showing `item`.
    void SelectFindViewByModel(Models::ItemModel* item);
    // Goes to the page of the first active cell showing `item`; nothing when no cell shows it.
    void ScrollToItem(Models::ItemModel* item);

private:
    std::vector<ShopItemView*> ActiveCells() const;
    std::vector<Models::ItemModel*> ItemsToList() const;
    engine::SceneObject* Clone(const engine::AssetRef<engine::AssetKind::Template>& prefab,
                               engine::SceneObject& parent) const;
};

} // namespace Views::Shop
