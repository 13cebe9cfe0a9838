/*
 * Masks and blends vectors component by component; both blends pass t through clamp01 first.
 */
#include "game/Utils/Vector3Ex.h"

namespace Utils {

namespace {

float clamp01(float t) {
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t > 1.0f) {
        return 1.0f;
    }
    return t;
}

} // namespace

glm::vec3 Vector3Ex::Mask(const glm::vec3& v, const glm::vec3& mask) {
    return v * mask;
}

// Complements Mask: for the same mask the two results add up to v, apart from rounding.
glm::vec3 Vector3Ex::InvMask(const glm::vec3& v, const glm::vec3& mask) {
    return v * (glm::vec3(1.0f) - mask);
}

glm::vec3 Vector3Ex::Lerp(const glm::vec3& v, const glm::vec3& to, float t) {
    return v + (to - v) * clamp01(t);
}

glm::vec3 Vector3Ex::SmoothStep(const glm::vec3& v, const glm::vec3& to, float t) {
    float c = clamp01(t);
    // Eases in and out, with zero slope at both ends: c = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    float s = 3.0f * c * c - 2.0f * c * c * c;
    return v * (1.0f - s) + to * s;
}

} // namespace Utils
