#pragma once

#include <cstdint>

#include "engine/core/reflection/EnumInfo.h"

namespace Gameplay {

// What the moving sphere touched in the last physics step: ground it can stand on, only surfaces too
// steep to stand on, or nothing.
enum class MovementState : int32_t {
    Ground = 0,
    Steep = 1,
    Air = 2,
};

ENGINE_ENUM(MovementState, {"Ground", 0}, {"Steep", 1}, {"Air", 2})

} // namespace Gameplay
