/*
 * Keeps the shop's items and their progress: which are bought, which one is selected and how far
 * the next unlock has come. Creation loads the inventory model and then its items from the save,
 * and the other methods work on those shared objects, saving the one they changed straight away.
 * Unlocking runs in a loop: IncreaseUnlockProgress advances the current item,
 * GetLastUnlockedItemToShow finds one that is unlocked but not yet offered, and SuggestUnlock or
 * PurchaseItem takes it out of that search.
 */
#include "game/Controllers/ShopController.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/SaveMeEx.h"

namespace Controllers {

using Models::ItemModel;

namespace {

std::string itemName(const ItemModel& item) {
    return "'" + item.name() + "'";
}

} // namespace

// Visits the items in list order and skips empty entries. Model is not checked here, so callers
// have to make sure it is set, as they do with hasModel or an early return.
template <class F> void ShopController::forEachItem(F&& visit) const {
    for (ItemModel* item : Model->Items) {
        if (item) {
            visit(*item);
        }
    }
}

bool ShopController::hasModel(const char* operation) const {
    if (Model) {
        return true;
    }
    engine::Log::error(std::string("Shop: ") + operation + " on '" + sceneObject().name() +
                       "' has no InventoryModel set; nothing happens");
    return false;
}

// A missing GameController only costs the game model, so loading goes on; a missing inventory
// model leaves nothing to load and ends the method.
void ShopController::OnCreate() {
    gameController = runtime().find<GameController>();
    gameModel = gameController ? gameController->GameModel() : nullptr;
    if (!gameController) {
        engine::Log::warning("Shop: no GameController in the loaded scenes; '" + sceneObject().name() +
                             "' has no game model");
    }
    if (!Model) {
        engine::Log::error("Shop: no InventoryModel set on '" + sceneObject().name() +
                           "'; items are neither loaded nor saved");
        return;
    }
    Kernel::SaveMeEx::LoadMe(*Model);
    forEachItem([](ItemModel& item) { Kernel::SaveMeEx::LoadMe(item); });
    // Runs after the loads, so the items are judged by their saved progress and not by their
    // initial values.
    reportItemProblems();
}

// Content mistakes that do not stop the game but would surprise a player later.
void ShopController::reportItemProblems() const {
    // Walks the list by index, because forEachItem would skip the very entries reported here.
    for (size_t i = 0; i < Model->Items.size(); ++i) {
        if (!Model->Items[i]) {
            engine::Log::error("Shop: Items[" + std::to_string(i) + "] of '" + Model->name() +
                               "' is empty; it is skipped");
        }
    }
    forEachItem([](const ItemModel& item) {
        // Such an item can never gain progress: an amount of 0 leaves it where it is and a
        // negative one lowers it. It would stay the current item and hold up those with a higher
        // UnlockOrder.
        if (item.Unlockable && !item.IsUnlocked() && item.UnlockAmount <= 0) {
            engine::Log::warning("Shop: unlockable item " + itemName(item) + " has UnlockAmount " +
                                 std::to_string(item.UnlockAmount) + "; the unlock progression stops at it");
        }
    });
}

std::vector<ItemModel*> ShopController::Select(Models::ItemType type) const {
    std::vector<ItemModel*> items;
    if (!hasModel("Select")) {
        return items;
    }
    forEachItem([&](ItemModel& item) {
        if (item.Type == type) {
            items.push_back(&item);
        }
    });
    // The stable sort keeps list order among equal Order values: A(2), B(1), C(1) becomes B, C, A.
    std::stable_sort(items.begin(), items.end(),
                     [](const ItemModel* a, const ItemModel* b) { return a->Order < b->Order; });
    return items;
}

void ShopController::SaveSelectedItem(ItemModel* item) {
    if (!item) {
        engine::Log::error("Shop: SaveSelectedItem without an item; the selection stays");
        return;
    }
    // An item that is not purchased is refused without a message. This is tested first, so
    // hasModel logs its error only for a selection that could have gone ahead.
    if (!item->IsPurchased || !hasModel("SaveSelectedItem")) {
        return;
    }
    Model->SaveSelectItem(item);
    Kernel::SaveMeEx::SaveMe(*Model);
}

// Searches afresh on each call, so once an item counts as unlocked the one with the next
// UnlockOrder takes its place. Null means that none is left or that there is no inventory model.
ItemModel* ShopController::GetCurrentUnlockableItem() const {
    if (!hasModel("GetCurrentUnlockableItem")) {
        return nullptr;
    }
    ItemModel* current = nullptr;
    forEachItem([&](ItemModel& item) {
        // Strictly lower, so the first of equal UnlockOrder wins.
        if (item.Unlockable && !item.IsUnlocked() && (!current || item.UnlockOrder < current->UnlockOrder)) {
            current = &item;
        }
    });
    return current;
}

void ShopController::IncreaseUnlockProgress() {
    // Checked here as well as in the search below, so that a missing model is not also reported as
    // having no item left.
    if (!hasModel("IncreaseUnlockProgress")) {
        return;
    }
    ItemModel* item = GetCurrentUnlockableItem();
    if (!item) {
        engine::Log::warning("Shop: IncreaseUnlockProgress with no item left to unlock; nothing changes");
        return;
    }
    // Summed wide so that no amount can overflow before the clamp.
    const int64_t sum = int64_t{item->UnlockProgress} + item->UnlockAmount;
    // Progress stays within 0 to 100, and any excess is lost, not carried to the next item: 90
    // plus 25 gives 100. The clamp also makes the narrowing cast lossless.
    item->UnlockProgress = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, 100));
    Kernel::SaveMeEx::SaveMe(*item);
}

// Returns the first match in list order, not the most recently unlocked item. The same item comes
// back until it is marked by SuggestUnlock or bought.
ItemModel* ShopController::GetLastUnlockedItemToShow() const {
    if (!hasModel("GetLastUnlockedItemToShow")) {
        return nullptr;
    }
    ItemModel* found = nullptr;
    forEachItem([&](ItemModel& item) {
        if (!found && item.IsUnlocked() && !item.UnlockSuggested && !item.IsPurchased) {
            found = &item;
        }
    });
    return found;
}

void ShopController::SuggestUnlock(ItemModel* item) {
    if (!item) {
        engine::Log::error("Shop: SuggestUnlock without an item; nothing is marked");
        return;
    }
    item->UnlockSuggested = true;
    Kernel::SaveMeEx::SaveMe(*item);
}

// IsPurchased has to be set before SaveSelectedItem, which refuses items that are not purchased.
// The purchase is saved on its own first, so it is kept even when no inventory model is there to
// hold the selection. No price is charged and no unlock state is checked here.
void ShopController::PurchaseItem(ItemModel* item) {
    if (!item) {
        engine::Log::error("Shop: PurchaseItem without an item; nothing is bought");
        return;
    }
    item->IsPurchased = true;
    Kernel::SaveMeEx::SaveMe(*item);
    SaveSelectedItem(item);
}

ENGINE_DEFINE_TYPE(ShopController)

void ShopController::describe(engine::TypeBuilder<ShopController>& t) {
    using engine::FieldFlag::Private;
    using engine::FieldFlag::Setting;
    // Looked up on creation, never set from data.
    using engine::FieldFlag::ReadOnly;
    t.field("gameController", &ShopController::gameController, Private | ReadOnly);
    t.field("gameModel", &ShopController::gameModel, Private | ReadOnly);
    t.field("Model", &ShopController::Model, Setting);
    // Read-only views of the progression for scripted runs and the console.
    t.property<ItemModel*>("GetCurrentUnlockableItem", &ShopController::GetCurrentUnlockableItem, nullptr);
    t.property<ItemModel*>("GetLastUnlockedItemToShow", &ShopController::GetLastUnlockedItemToShow, nullptr);
    t.operation("IncreaseUnlockProgress", &ShopController::IncreaseUnlockProgress);
}

} // namespace Controllers
