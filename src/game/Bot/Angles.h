#pragma once

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace Bot {

// Radians in [-π, π]: the shorter way round to the same heading.
inline float wrapAngle(float radians) {
    return std::remainder(radians, glm::two_pi<float>());
}

} // namespace Bot
