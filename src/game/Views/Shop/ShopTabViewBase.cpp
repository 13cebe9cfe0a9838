/*
 * Builds a shop tab's pages, cells and paginator marks from a list of items, and handles the
 * selections its cells report. PopulateItems takes the list from ItemsToList, clones the prefabs
 * and hands each cell its item. A press travels from the cell's Select up to OnItemSelected, which
 * remembers the item and passes it to the controller. Refreshing, selecting by model and scrolling
 * look the cells up afresh through ActiveCells, so there is no stored cell list to keep in step.
 */
#include "game/Views/Shop/ShopTabViewBase.h"

#include <cmath>
#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/HyperCore.h"
#include "game/Utils/AssertAttribute.h"
#include "game/Utils/HeaderAttribute.h"
#include "game/Views/Shop/ShopItemView.h"

namespace Views::Shop {

ENGINE_DEFINE_TYPE(ShopTabViewBase)

void ShopTabViewBase::describe(engine::TypeBuilder<ShopTabViewBase>& t) {
    t.field("Controller", &ShopTabViewBase::Controller).attach(Utils::HeaderAttribute("Core"));
    t.field("ItemType", &ShopTabViewBase::ItemType).attach(Utils::HeaderAttribute("Config"));
    t.field("ItemsPerPage", &ShopTabViewBase::ItemsPerPage)
        .attach(engine::FieldCheck::nonNegative(engine::FieldLimits::count));
    t.field("Content", &ShopTabViewBase::Content);
    t.field("PaginatorContainer", &ShopTabViewBase::PaginatorContainer);
    t.field("ScrollContainer", &ShopTabViewBase::ScrollContainer);
    t.field("ItemViewPrefab", &ShopTabViewBase::ItemViewPrefab).attach(Utils::HeaderAttribute("Prefabs"));
    t.field("PaginatorItemPrefab", &ShopTabViewBase::PaginatorItemPrefab);
    t.field("ShopPageViewPrefab", &ShopTabViewBase::ShopPageViewPrefab);
    t.field("NumFakeItems", &ShopTabViewBase::NumFakeItems)
        .attach(Utils::HeaderAttribute("Debug"))
        .attach(engine::FieldCheck::nonNegative(engine::FieldLimits::count))
        .attach(Utils::AssertAttribute(Utils::AssertionConditionType::Equals, int32_t{0})); // 0 in a build
    t.field("Selected", &ShopTabViewBase::Selected);
}

void ShopTabViewBase::OnItemSelected(Models::ItemModel* item) {
    Kernel::HyperCore::Click(true, engine::HapticPattern::Selection);
    // Remembered whether or not the item is owned, so this can differ from the saved selection.
    Selected = item;
    // Only an owned item becomes the saved selection; the controller ignores the others.
    if (Controller) {
        Controller->SaveSelectedItem(item);
    }
}

std::vector<Models::ItemModel*> ShopTabViewBase::ItemsToList() const {
    std::vector<Models::ItemModel*> items;
    if (Controller) {
        items = Controller->Select(ItemType);
    } else {
        // The error does not end the method: the fake items are still added, so a layout can be
        // tried without a controller.
        engine::Log::error("Views: ShopTabViewBase on '" + sceneObject().name() + "' has no Controller");
    }
    // Blank stand-ins for trying out layouts: never saved, locked and without a picture.
    engine::Assets& assets = runtime().assets();
    for (int32_t i = 0; i < NumFakeItems; ++i) {
        std::string name;
        // The count restarts for each item and climbs until a name is free. With \"Fake item 1\"
        // and \"Fake item 2\" already loaded, the next one becomes \"Fake item 3\".
        int n = 0;
        do {
            name = "Fake item " + std::to_string(++n);
        } while (assets.findLoaded(name));
        items.push_back(assets.add<Models::ItemModel>(name));
    }
    return items;
}

// Returns null after logging when the template cannot be instantiated, so callers check the result
// but need no message of their own.
engine::SceneObject* ShopTabViewBase::Clone(const engine::AssetRef<engine::AssetKind::Template>& prefab,
                                            engine::SceneObject& parent) const {
    engine::SceneObject* clone = runtime().instantiate(prefab.name, &parent.transform());
    if (!clone) {
        engine::Log::error("Views: ShopTabViewBase on '" + sceneObject().name() + "' could not clone '" +
                           prefab.name + "'");
    }
    return clone;
}

void ShopTabViewBase::PopulateItems() {
    // An ItemsPerPage of 0 passes the field's non-negative check, so it is stopped here before it
    // becomes a divisor.
    if (!Content || !PaginatorContainer || ItemsPerPage <= 0) {
        engine::Log::error("Views: ShopTabViewBase on '" + sceneObject().name() +
                           "' needs Content, PaginatorContainer and a positive ItemsPerPage to populate");
        return;
    }
    const std::vector<Models::ItemModel*> items = ItemsToList();
    // Rounds up so that a partly filled last page counts. 13 items at 6 per page give 2.17, hence
    // 3 pages holding 6, 6 and 1; integer division would give 2 and drop the last item. An empty
    // list gives no pages.
    const auto pages =
        static_cast<int32_t>(std::ceil(static_cast<float>(items.size()) / static_cast<float>(ItemsPerPage)));
    // Runs on across the pages, so each page continues where the one before it ended.
    size_t next = 0;
    for (int32_t p = 0; p < pages; ++p) {
        engine::SceneObject* page = Clone(ShopPageViewPrefab, *Content);
        if (!page) {
            // The pages already built stay in place when a later one fails.
            return;
        }
        for (int32_t k = 0; k < ItemsPerPage && next < items.size(); ++k) {
            engine::SceneObject* cell = Clone(ItemViewPrefab, *page);
            auto* view = cell ? cell->getComponentInChildren<ShopItemView>(true) : nullptr;
            if (view) {
                view->Model = items[next];
            }
            // Advances even when the cell or its view is missing, so a failure costs that one item
            // its cell and the items after it keep their pages.
            ++next;
        }
        Clone(PaginatorItemPrefab, *PaginatorContainer);
    }
}

void ShopTabViewBase::ClearItems() {
    if (!Content) {
        return;
    }
    for (engine::Transform* child : Content->transform().children()) {
        runtime().destroy(&child->sceneObject());
    }
}

std::vector<ShopItemView*> ShopTabViewBase::ActiveCells() const {
    return sceneObject().getComponentsInChildren<ShopItemView>();
}

void ShopTabViewBase::Refresh() {
    for (ShopItemView* cell : ActiveCells()) {
        cell->Refresh();
    }
}

void ShopTabViewBase::SelectFindViewByModel(Models::ItemModel* item) {
    ShopItemView* found = nullptr;
    for (ShopItemView* cell : ActiveCells()) {
        cell->Refresh();
        if (cell->Model == item) {
            found = cell;
        }
    }
    // Selecting waits for the end of the loop, because each Refresh switches its cell's highlight
    // off and would wipe out an earlier selection.
    if (found) {
        found->Select();
    }
}

// A cell's page is its parent, and the pages are Content's children in page order.
void ShopTabViewBase::ScrollToItem(Models::ItemModel* item) {
    for (ShopItemView* cell : ActiveCells()) {
        if (cell->Model == item) {
            engine::Transform* page = cell->transform().parent();
            if (page && ScrollContainer) {
                ScrollContainer->goToPage(page->siblingIndex());
            }
            return;
        }
    }
}

} // namespace Views::Shop
