#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Rotation math in the world's conventions: left-handed, +Y up, +Z forward, Euler angles in degrees
// applied about Z, then X, then Y.
class Rotation {
public:
    static glm::quat fromEuler(const glm::vec3& degrees);
    // Euler angles (degrees, each in [0, 360)) that rebuild the rotation.
    static glm::vec3 toEuler(const glm::quat& q);
    static glm::quat angleAxis(float degrees, const glm::vec3& axis);
    // Turns +Z onto `forward`, keeping +Y as close to `up` as possible. Identity for a zero forward.
    static glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
    // The shortest rotation that turns direction `from` onto direction `to`.
    static glm::quat fromTo(const glm::vec3& from, const glm::vec3& to);
    // Spherical interpolation along the shorter arc; t is limited to [0, 1].
    static glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);
    // Normalised linear interpolation along the shorter arc; t is limited to [0, 1].
    static glm::quat nlerp(const glm::quat& a, const glm::quat& b, float t);
    // Angle between two rotations, in degrees.
    static float angle(const glm::quat& a, const glm::quat& b);
    // Rotates `from` towards `to` by at most maxDegrees.
    static glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
};

} // namespace engine
