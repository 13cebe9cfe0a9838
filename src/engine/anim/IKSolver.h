#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Transform;

// The inverse-kinematics math of the IK pass, on bone transforms in world space. Every function writes
// world rotations through the transforms (which keep them as local rotations), never positions, so
// bone lengths stay what the rig has. Degenerate input (zero-length bones, a goal on the joint, a
// straight limb, a goal straight behind) gives a defined pose, never a non-finite number. Nothing
// allocates.
class IKSolver {
public:
    // The most a look-at turns a bone away from its animated forward, in degrees.
    static constexpr float kMaxLookAtDegrees = 90.0f;

    // Two bones, upper -> lower -> end (shoulder, elbow, hand): turns upper and lower so that end reaches
    // `target`, by the law of cosines. The joint between them bends in the plane the current pose has
    // (the side the middle joint stands out on); a straight limb bends toward `bendHint` (a world
    // direction, e.g. the character's back). A target out of reach gets the limb straight toward it; one
    // too near gets it folded as far as its lengths allow.
    static void reach(Transform& upper, Transform& lower, Transform& end, const glm::vec3& target,
                      const glm::vec3& bendHint);

    // Turns `bone` by `weight` (0..1) of the way that points its forward (+Z) at `point`, the direction
    // clamped to within maxDegrees of `referenceForward` (the bone's animated forward, world).
    static void turnToward(Transform& bone, const glm::vec3& point, float weight,
                           const glm::vec3& referenceForward, float maxDegrees = kMaxLookAtDegrees);

    // The shortest rotation taking direction `from` onto direction `to` (neither need be unit); about
    // `fallbackAxis` (or any axis square to `from`) when they are opposite; identity when either is zero.
    static glm::quat fromTo(const glm::vec3& from, const glm::vec3& to,
                            const glm::vec3& fallbackAxis = glm::vec3(0, 1, 0));

    // `direction` (unit) turned toward `reference` (unit) until it is at most maxRadians from it.
    static glm::vec3 clampToCone(const glm::vec3& direction, const glm::vec3& reference, float maxRadians,
                                 const glm::vec3& fallbackAxis);

    // The part of `hint` square to `v` (unit), made unit; when `hint` lies along `v`, another unit vector
    // square to it.
    static glm::vec3 perpendicular(const glm::vec3& v, const glm::vec3& hint);
};

} // namespace engine
