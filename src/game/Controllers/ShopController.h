#pragma once

#include <vector>

#include "engine/core/objects/Handle.h"
#include "game/Controllers/GameController.h"
#include "game/Kernel/HyperController.h"
#include "game/Models/GameModel.h"
#include "game/Models/InventoryModel.h"
#include "game/Models/ItemModel.h"
#include "game/Models/ItemType.h"

namespace Controllers {

// The rules of items: the unlock progression that every victory advances, the unlock offer, purchases
// and the selection of one owned item per type. It loads the inventory and every item once, when it is
// created, and saves each model right after each change.
class ShopController : public Kernel::HyperController {
    ENGINE_TYPE(ShopController, Kernel::HyperController)

public:
    // Set on the scene object.
    Models::InventoryModel* Model = nullptr;

    // Finds the game controller, then loads the inventory and the items in list order.
    void OnCreate() override;

    // The items of the type, by Order; equal Order keeps the inventory's order.
    std::vector<Models::ItemModel*> Select(Models::ItemType type) const;
    // Records an owned item as the selection of its type and saves the inventory; an item that is not
    // owned is ignored.
    void SaveSelectedItem(Models::ItemModel* item);
    // The locked unlockable item with the lowest UnlockOrder (the first of equals in list order), or null
    // when every unlockable item is unlocked.
    Models::ItemModel* GetCurrentUnlockableItem() const;
    // Adds the current item's UnlockAmount to its progress, kept within 0..100, and saves it. Without a
    // current item nothing changes (logged).
    void IncreaseUnlockProgress();
    // The first item in list order that is unlocked, never offered and not owned, or null.
    Models::ItemModel* GetLastUnlockedItemToShow() const;
    // Marks the item as offered, so it is not offered again, and saves it.
    void SuggestUnlock(Models::ItemModel* item);
    // Owns the item, saves it, and makes it the selection of its type.
    void PurchaseItem(Models::ItemModel* item);

    static void describe(engine::TypeBuilder<ShopController>& t);

private:
    // Logs (naming the operation) and answers false when no inventory is set.
    bool hasModel(const char* operation) const;
    // The items that exist; empty entries of the list are skipped (and reported on creation).
    template <class F> void forEachItem(F&& visit) const;
    void reportItemProblems() const;

    engine::Handle<GameController> gameController;
    Models::GameModel* gameModel = nullptr;
};

} // namespace Controllers
