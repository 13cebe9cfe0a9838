#pragma once

#include <cstdint>

#include "engine/core/reflection/EnumInfo.h"

namespace engine {

// How a push given to RigidBody::push changes the body's velocity at the next fixed step (dt = 0.02 s).
enum class PushMode : int32_t {
    Force = 0,          // newtons: Δv = value ÷ mass × dt
    Acceleration = 1,   // m/s²: Δv = value × dt, whatever the mass
    Impulse = 2,        // newton-seconds: Δv = value ÷ mass
    VelocityChange = 3, // m/s: Δv = value, whatever the mass
};

ENGINE_ENUM(PushMode, {"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3})

} // namespace engine
