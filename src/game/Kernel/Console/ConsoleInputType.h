#pragma once

#include <cstdint>

#include "engine/core/reflection/EnumInfo.h"

namespace Kernel {

// The form of a console command: a button runs a method, a slider sets a float property, a selector
// steps an integer property through named choices.
enum class ConsoleInputType : int32_t { Button = 0, Slider = 1, Selector = 2 };
ENGINE_ENUM(ConsoleInputType, {"Button", 0}, {"Slider", 1}, {"Selector", 2})

} // namespace Kernel
