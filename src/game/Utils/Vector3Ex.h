#pragma once

#include <glm/vec3.hpp>

namespace Utils {

// Component-wise helpers on 3-component vectors.
class Vector3Ex {
public:
    // v * mask: a 0/1 mask keeps the components where it is 1.
    static glm::vec3 Mask(const glm::vec3& v, const glm::vec3& mask);
    // v * (1 - mask): keeps the components where the mask is 0.
    static glm::vec3 InvMask(const glm::vec3& v, const glm::vec3& mask);

    // Both limit t to [0, 1] first, so they never overshoot `to`.
    static glm::vec3 Lerp(const glm::vec3& v, const glm::vec3& to, float t);
    static glm::vec3 SmoothStep(const glm::vec3& v, const glm::vec3& to, float t);
};

} // namespace Utils
