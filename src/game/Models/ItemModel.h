#pragma once

#include <cstdint>
#include <string>

#include "engine/core/objects/Material.h"
#include "game/Kernel/HyperModel.h"
#include "game/Models/Currency.h"
#include "game/Models/ItemRarity.h"
#include "game/Models/ItemType.h"

namespace Models {

// One cosmetic item: what designers set on the asset, and the player's progress with it. IsPurchased,
// UnlockSuggested and UnlockProgress persist in the item's model file; the shop controller saves them
// after each change.
class ItemModel : public Kernel::HyperModel {
    ENGINE_TYPE(ItemModel, Kernel::HyperModel)

public:
    // ---- set on the asset ----
    std::string ItemName;
    ItemRarity Rarity = ItemRarity::Common;
    ItemType Type{};
    // Pictures are named by their file under assets/textures (the renderer has no textures yet).
    std::string Thumb;
    std::string UnlockEmpty;
    std::string UnlockFull;
    engine::Material* SkinMaterial = nullptr;
    int32_t Cost = 0;
    // Qualified: the member of the same name hides the type inside the class.
    Models::Currency Currency = Models::Currency::Soft;
    int32_t RewardedDiscountPercent = 0;
    // Sort key within the item's type in the shop.
    int32_t Order = 0;
    // Owned and unlocked from the start.
    bool IsDefault = false;
    // Takes part in the unlock progression, by UnlockOrder.
    bool Unlockable = false;
    int32_t UnlockOrder = 0;
    // Percentage points of progress per victory.
    int32_t UnlockAmount = 0;

    // ---- run time ----
    bool IsPurchased = false;
    // The unlock screen has offered the item once; it is not offered again.
    bool UnlockSuggested = false;
    // 0 to 100.
    int32_t UnlockProgress = 0;
    // Shop highlight, owned by the shop item view; never saved.
    bool ViewSelected = false;

    ItemModel() = default;

    // Fully progressed, or a default item.
    bool IsUnlocked() const;

    // No progress, not suggested, not highlighted; owned only when it is a default item.
    void Reset() override;

    static void describe(engine::TypeBuilder<ItemModel>& t);
};

} // namespace Models
