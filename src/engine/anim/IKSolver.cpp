/*
 * Bends a two-bone limb to a target and turns a single bone toward a point, as world rotations
 * laid over the current pose. The limb solve places the middle joint by a triangle, turns the
 * upper bone, then turns the lower one from where that left it. The look-at solve limits the
 * wanted direction to a cone, then applies a weighted part of the turn. Both build their turns
 * with fromTo, which needs perpendicular for an axis when two directions are opposite. Nothing is
 * kept between calls.
 */
#include "engine/anim/IKSolver.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/base/Finite.h"
#include "engine/core/objects/Transform.h"

namespace engine {

namespace {

constexpr float kTiny = 1e-6f;

} // namespace

glm::vec3 IKSolver::perpendicular(const glm::vec3& v, const glm::vec3& hint) {
    glm::vec3 p = hint - v * glm::dot(hint, v);
    float length = glm::length(p);
    if (length > 1e-4f) {
        return p / length;
    }
    // The hint lies along v: take the world axis least along it.
    const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    // Cannot come out near zero: X is taken only while |v.x| < 0.9, which leaves at least about
    // 0.43 of it square to v.
    p = other - v * glm::dot(other, v);
    return p / glm::length(p);
}

glm::quat IKSolver::fromTo(const glm::vec3& from, const glm::vec3& to, const glm::vec3& fallbackAxis) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    // Written as negated comparisons so that a NaN length also ends in the identity.
    if (!(lf > kTiny) || !(lt > kTiny)) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const glm::vec3 f = from / lf;
    const glm::vec3 t = to / lt;
    const float d = glm::dot(f, t);
    // Near opposite, both 1 + d and the cross product vanish, so normalizing them below would give
    // no usable axis.
    if (d < -1.0f + 1e-6f) {
        const glm::vec3 axis = perpendicular(f, fallbackAxis);
        return glm::quat(0.0f, axis.x, axis.y, axis.z); // half a turn
    }
    const glm::vec3 c = glm::cross(f, t);
    // 1 + d and the cross product are the half-angle quaternion before scaling: for X onto Y, (1,
    // 0, 0, 1) normalizes to a quarter turn about Z.
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::vec3 IKSolver::clampToCone(const glm::vec3& direction, const glm::vec3& reference, float maxRadians,
                                const glm::vec3& fallbackAxis) {
    // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
    const float angle = std::acos(std::clamp(glm::dot(direction, reference), -1.0f, 1.0f));
    if (angle <= maxRadians) {
        return direction;
    }
    const glm::vec3 c = glm::cross(reference, direction);
    const float length = glm::length(c);
    // Straight behind: turn about the fallback axis (a bone's up turns it sideways).
    const glm::vec3 axis = length > 1e-4f ? c / length : perpendicular(reference, fallbackAxis);
    return glm::angleAxis(maxRadians, axis) * reference;
}

void IKSolver::reach(Transform& upper, Transform& lower, Transform& end, const glm::vec3& target,
                     const glm::vec3& bendHint) {
    const glm::vec3 a = upper.position();
    const glm::vec3 ab = lower.position() - a;
    const glm::vec3 ac = end.position() - a;
    const float l1 = glm::length(ab);
    const float l2 = glm::length(end.position() - lower.position());
    if (!(l1 > kTiny) || !(l2 > kTiny) || !isFinite(target)) {
        return;
    }
    const glm::vec3 toTarget = target - a;
    const float d = glm::length(toTarget);
    const float lac = glm::length(ac);
    // The way from the upper joint to the target; for a target on the joint itself, the limb's own.
    const glm::vec3 u = d > kTiny * l1 ? toTarget / d : (lac > kTiny * l1 ? ac / lac : ab / l1);

    // The side the middle joint stands out on, square to the upper-to-end line; a straight limb has
    // none and takes the hint.
    glm::vec3 bend = lac > kTiny * l1 ? ab - ac * (glm::dot(ab, ac) / (lac * lac)) : glm::vec3(0.0f);
    if (glm::length(bend) < 1e-3f * l1) {
        bend = bendHint;
    }
    // The bend was square to the old upper-to-end line; it must be square to the new one for the
    // triangle below.
    glm::vec3 p = bend - u * glm::dot(bend, u);
    p = glm::length(p) > 1e-4f * l1 ? glm::normalize(p) : perpendicular(u, bendHint);
    const glm::vec3 normal = glm::cross(u, p);

    // Keeps the triangle closable: bones of 1 and 0.6 reach from 0.4 to 1.6. The small floor keeps
    // equal bones from dividing by zero.
    const float reachable = std::clamp(d, std::max(std::abs(l1 - l2), 1e-4f * (l1 + l2)), l1 + l2);
    // With both bones 1 and the target 1 away this is 0.5: the upper bone leaves the line by 60
    // degrees.
    const float cosUpper =
        std::clamp((l1 * l1 + reachable * reachable - l2 * l2) / (2.0f * l1 * reachable), -1.0f, 1.0f);
    const float sinUpper = std::sqrt(std::max(0.0f, 1.0f - cosUpper * cosUpper));
    const glm::vec3 middle = a + l1 * (cosUpper * u + sinUpper * p);
    const glm::vec3 endGoal = a + u * reachable;

    upper.setRotation(glm::normalize(fromTo(ab, middle - a, normal) * upper.rotation()));
    // Read again because turning the upper bone has moved the lower joint and the end.
    const glm::vec3 b = lower.position();
    lower.setRotation(glm::normalize(fromTo(end.position() - b, endGoal - b, normal) * lower.rotation()));
}

void IKSolver::turnToward(Transform& bone, const glm::vec3& point, float weight,
                          const glm::vec3& referenceForward, float maxDegrees) {
    if (!(weight > 0.0f) || !isFinite(point)) {
        return;
    }
    const glm::vec3 toPoint = point - bone.position();
    const float distance = glm::length(toPoint);
    const float lr = glm::length(referenceForward);
    if (!(distance > kTiny) || !(lr > kTiny)) {
        return;
    }
    const glm::vec3 up = bone.up();
    const glm::vec3 want =
        clampToCone(toPoint / distance, referenceForward / lr, glm::radians(std::max(0.0f, maxDegrees)), up);
    const glm::quat full = fromTo(bone.forward(), want, up);
    // A weight of 0.5 makes a 60 degree turn 30 degrees.
    const glm::quat turn =
        weight >= 1.0f ? full : glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), full, weight);
    bone.setRotation(glm::normalize(turn * bone.rotation()));
}

} // namespace engine
