#pragma once

#include <cstdint>

#include "engine/core/reflection/EnumInfo.h"

namespace engine {

// How the values of two touching materials make the value of the contact. When the two materials ask for
// different ways, the one later in this list is used.
enum class MaterialCombine : int32_t { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };
ENGINE_ENUM(MaterialCombine, {"Average", 0}, {"Minimum", 1}, {"Multiply", 2}, {"Maximum", 3})

} // namespace engine
