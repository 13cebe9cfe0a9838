#pragma once

#include <map>
#include <vector>

#include "engine/core/base/Event.h"
#include "game/Kernel/HyperModel.h"
#include "game/Models/ItemModel.h"
#include "game/Models/ItemType.h"

namespace Models {

// All items of the game, in the asset's order, and the selected item of each type. The selection is
// written to the model file (each entry as the item's own persisted fields, keyed by the type number) but
// the model reader does not restore maps, so every launch starts with an empty selection.
class InventoryModel : public Kernel::HyperModel {
    ENGINE_TYPE(InventoryModel, Kernel::HyperModel)

public:
    // Set on the asset; never saved.
    std::vector<ItemModel*> Items;
    std::map<ItemType, ItemModel*> SelectedItems;

    // The item just selected.
    engine::Event<ItemModel*> ItemSelectedEvent;

    InventoryModel() = default;

    // The item selected for the type, or null when none is.
    ItemModel* GetSelectedItem(ItemType type) const;
    // Makes the item the selection of its type, replacing the earlier one, and raises ItemSelectedEvent.
    // Saving is the caller's call. A null item is refused (logged).
    void SaveSelectItem(ItemModel* model);

    // Empties the selection; Items stay as set on the asset.
    void Reset() override;

    static void describe(engine::TypeBuilder<InventoryModel>& t);
};

} // namespace Models
