#pragma once

#include <cmath>

#include <glm/vec3.hpp>

namespace engine {

// True when every component is a number: no NaN, no infinity. Values from data and from the physics
// pass through this before they reach arithmetic that a NaN would poison.
inline bool isFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace engine
