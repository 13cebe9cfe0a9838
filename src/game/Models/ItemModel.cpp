/*
 * Answers whether an item is unlocked, puts a player's progress back to its start, and registers
 * the fields with the engine's reflection. The plain fields are asset data; those flagged Setting
 * are player state, and SaveMe marks the part that persists.
 */
#include "game/Models/ItemModel.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace Models {

bool ItemModel::IsUnlocked() const {
    // The test is >= so that progress stepping past the mark, say from 90 to 120, still unlocks.
    return UnlockProgress >= 100 || IsDefault;
}

void ItemModel::Reset() {
    UnlockProgress = 0;
    UnlockSuggested = false;
    ViewSelected = false;
    // A default item stays owned after a reset, and IsUnlocked() stays true for it even at
    // progress 0.
    IsPurchased = IsDefault;
}

ENGINE_DEFINE_TYPE(ItemModel)

void ItemModel::describe(engine::TypeBuilder<ItemModel>& t) {
    using engine::FieldFlag::SaveMe;
    using engine::FieldFlag::Setting;
    t.field("ItemName", &ItemModel::ItemName);
    t.field("Rarity", &ItemModel::Rarity);
    t.field("Type", &ItemModel::Type);
    t.field("Thumb", &ItemModel::Thumb);
    t.field("UnlockEmpty", &ItemModel::UnlockEmpty);
    t.field("UnlockFull", &ItemModel::UnlockFull);
    t.field("SkinMaterial", &ItemModel::SkinMaterial);
    t.field("Cost", &ItemModel::Cost);
    t.field("Currency", &ItemModel::Currency);
    t.field("RewardedDiscountPercent", &ItemModel::RewardedDiscountPercent);
    t.field("Order", &ItemModel::Order);
    t.field("IsDefault", &ItemModel::IsDefault);
    t.field("Unlockable", &ItemModel::Unlockable);
    t.field("UnlockOrder", &ItemModel::UnlockOrder);
    t.field("UnlockAmount", &ItemModel::UnlockAmount);

    t.field("IsPurchased", &ItemModel::IsPurchased, Setting | SaveMe);
    t.field("UnlockSuggested", &ItemModel::UnlockSuggested, Setting | SaveMe);
    t.field("UnlockProgress", &ItemModel::UnlockProgress, Setting | SaveMe);
    t.field("ViewSelected", &ItemModel::ViewSelected, Setting);
    // Registered without a setter, as the value is derived from UnlockProgress and IsDefault.
    t.property<bool>("IsUnlocked", &ItemModel::IsUnlocked, nullptr);
}

} // namespace Models
