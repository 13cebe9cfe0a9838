#pragma once

#include <cstdint>

#include "engine/core/reflection/EnumInfo.h"

namespace Models {

// What an item's price is paid in; item data only, coins are never spent on items.
enum class Currency : int32_t {
    Soft = 0,
    Rewarded = 1,
};

ENGINE_ENUM(Currency, {"Soft", 0}, {"Rewarded", 1})

} // namespace Models
