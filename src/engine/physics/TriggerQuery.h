#pragma once

#include <cstdint>

#include "engine/core/reflection/EnumInfo.h"

namespace engine {

// Whether a query reports trigger colliders.
enum class TriggerQuery : int32_t {
    UseSetting = 0, // PhysicsSettings::queriesHitTriggers (on by default)
    Ignore = 1,
    Hit = 2,
};

ENGINE_ENUM(TriggerQuery, {"UseSetting", 0}, {"Ignore", 1}, {"Hit", 2})

} // namespace engine
