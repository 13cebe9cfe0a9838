/*
 * Keeps at most one selected item per type in a map and announces each selection. It does not
 * save, and does not check that a selected item is among Items.
 */
#include "game/Models/InventoryModel.h"

#include "engine/core/base/Log.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Models {

ItemModel* InventoryModel::GetSelectedItem(ItemType type) const {
    // Looked up with find, so asking for a type without a selection adds no entry to the map.
    auto found = SelectedItems.find(type);
    return found == SelectedItems.end() ? nullptr : found->second;
}

void InventoryModel::SaveSelectItem(ItemModel* model) {
    if (!model) {
        engine::Log::error("Inventory: '" + name() + "' was asked to select no item; the selection stays");
        return;
    }
    // Stored before the event, so a listener calling GetSelectedItem gets the new item. Selecting
    // the same item again raises the event again.
    SelectedItems[model->Type] = model;
    ItemSelectedEvent.raise(model);
}

void InventoryModel::Reset() {
    // Raises no event, so anything showing the selection must be refreshed separately.
    SelectedItems.clear();
}

ENGINE_DEFINE_TYPE(InventoryModel)

void InventoryModel::describe(engine::TypeBuilder<InventoryModel>& t) {
    using engine::FieldFlag::SaveMe;
    using engine::FieldFlag::Setting;
    t.field("Items", &InventoryModel::Items, Setting);
    // Run-time state only: never set from data, written to the model file.
    t.field("SelectedItems", &InventoryModel::SelectedItems, SaveMe);
}

} // namespace Models
