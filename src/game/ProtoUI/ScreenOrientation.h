#pragma once

#include <cstdint>

#include "engine/core/reflection/EnumInfo.h"

// Which way the screen is held, as told by its drawable size (a square screen counts as portrait).
enum class ScreenOrientation : int32_t { Portrait = 0, Landscape = 1 };
ENGINE_ENUM(ScreenOrientation, {"Portrait", 0}, {"Landscape", 1})
