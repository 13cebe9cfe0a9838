#pragma once

#include <cstdint>

#include "engine/core/reflection/EnumInfo.h"

namespace Models {

// The rarity class of an item; item data only, no rule reads it.
enum class ItemRarity : int32_t {
    Common = 0,
    Uncommon = 1,
    Rare = 2,
    Epic = 3,
    Legendary = 4,
    Relic = 5,
};

ENGINE_ENUM(ItemRarity, {"Common", 0}, {"Uncommon", 1}, {"Rare", 2}, {"Epic", 3}, {"Legendary", 4},
            {"Relic", 5})

} // namespace Models
