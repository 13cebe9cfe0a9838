#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// Equality with a relative tolerance of one part in a million. The absolute floor is only a few
// subnormals wide, so near zero this is practically an exact comparison.
inline bool approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) < std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

} // namespace engine
