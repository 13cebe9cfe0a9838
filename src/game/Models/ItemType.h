#pragma once

#include <cstdint>

namespace Models {

// The group an item belongs to (ball skins, hats, ...); one item per group can be selected. The groups
// have numbers only, no names: data files give the number, and the selection map is written keyed by it
// ("0", "1", ...). Deliberately not described with names, so the model writer keeps it numeric.
enum class ItemType : int32_t {};

} // namespace Models
