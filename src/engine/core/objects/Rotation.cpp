/*
 * Converts between Euler angles, directions and quaternions, and blends or measures rotations.
 * Lengths are checked before the divisions in the direction methods, and cosines are clamped
 * before inverse trigonometry, since rounding could otherwise yield NaN. rotateTowards() builds on
 * angle() and slerp(), and lookRotation() falls back to fromTo().
 */
#include "engine/core/objects/Rotation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

namespace {

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330.
    if (d < 0.0f) {
        d += 360.0f;
    }
    // fmod of a tiny negative number can land exactly on 360.
    return d >= 360.0f ? 0.0f : d;
}

} // namespace

glm::quat Rotation::fromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first, giving Z, then X, then Y. toEuler() relies on this same
    // order.
    return qy * qx * qz;
}

glm::vec3 Rotation::toEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; m[col][row] in glm.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    // asin yields only -90 to 90 degrees, so other pitches return as an equivalent triple: (120,
    // 0, 0) comes back as about (60, 180, 180).
    float x = std::asin(sx);
    float y;
    float z;
    // Both atan2 calls below divide out cos(x), which vanishes near the poles and would leave them
    // only rounding noise.
    if (std::abs(sx) < 0.9999995f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll and yaw coincide; put it all in yaw.
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

glm::quat Rotation::angleAxis(float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat Rotation::lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) {
        return glm::quat(1, 0, 0, 0);
    }
    glm::vec3 z = forward / len;
    glm::vec3 x = glm::cross(up, z);
    float xl = glm::length(x);
    if (xl < 1e-6f) {
        // Forward along the up hint: any roll is as good; take the shortest turn from +Z.
        return fromTo(glm::vec3(0, 0, 1), z);
    }
    x /= xl;
    // Already unit length, because z and x are perpendicular unit vectors.
    glm::vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

glm::quat Rotation::fromTo(const glm::vec3& from, const glm::vec3& to) {
    float lf = glm::length(from);
    float lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) {
        return glm::quat(1, 0, 0, 0);
    }
    return glm::rotation(from / lf, to / lt);
}

glm::quat Rotation::slerp(const glm::quat& a, const glm::quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)));
}

glm::quat Rotation::nlerp(const glm::quat& a, const glm::quat& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation; flipping the sign when the dot product is negative keeps the
    // blend on the shorter arc.
    glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
    glm::quat r(a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t,
                a.z + (target.z - a.z) * t);
    return glm::normalize(r);
}

float Rotation::angle(const glm::quat& a, const glm::quat& b) {
    // The dot product is the cosine of half the angle, and its sign carries no meaning for
    // rotations. A value of 0.7071 gives 45 degrees, doubled to 90.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat Rotation::rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float total = angle(from, to);
    if (total <= 0.0f) {
        return to;
    }
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit is clamped to 0 by
    // slerp(), so the result stays at `from`.
    return slerp(from, to, std::min(1.0f, maxDegrees / total));
}

} // namespace engine
