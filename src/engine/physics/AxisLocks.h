#pragma once

#include <cstdint>

#include "engine/core/reflection/EnumInfo.h"

namespace engine {

// World axes along which a body may not move, or about which it may not turn.
enum class AxisLocks : uint32_t {
    None = 0,
    PositionX = 1u << 0,
    PositionY = 1u << 1,
    PositionZ = 1u << 2,
    RotationX = 1u << 3,
    RotationY = 1u << 4,
    RotationZ = 1u << 5,
};

constexpr AxisLocks operator|(AxisLocks a, AxisLocks b) {
    return static_cast<AxisLocks>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool has(AxisLocks set, AxisLocks lock) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(lock)) != 0;
}

ENGINE_FLAGS_ENUM(AxisLocks, {"PositionX", 1}, {"PositionY", 2}, {"PositionZ", 4}, {"RotationX", 8},
                  {"RotationY", 16}, {"RotationZ", 32})

} // namespace engine
