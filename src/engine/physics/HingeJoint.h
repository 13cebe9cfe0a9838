#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// Lets the body turn about one axis through the anchor, like a door; optionally between two angles.
// Field table (scene data): axis, useLimits, minAngle, maxAngle.
class HingeJoint : public Joint {
    ENGINE_TYPE(HingeJoint, Joint)

public:
    // Local direction in the own object's space, (1, 0, 0) by default; a zero or non-finite one is
    // refused (logged).
    glm::vec3 axis() const { return axis_; }
    void setAxis(const glm::vec3& local);
    // Degrees from the pose the joint was made in, minAngle ≤ maxAngle, each within −180..180.
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool use);
    float minAngle() const { return minAngle_; }
    float maxAngle() const { return maxAngle_; }
    // Refused (logged) when not finite, outside −180..180 or min > max.
    void setLimits(float minDegrees, float maxDegrees);

    JointForm jointForm() const override;

private:
    static void describe(TypeBuilder<HingeJoint>& t);
    bool assignAxis(const glm::vec3& local);
    bool assignMin(float degrees);
    bool assignMax(float degrees);

    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    bool useLimits_ = false;
    float minAngle_ = -90.0f;
    float maxAngle_ = 90.0f;
};

} // namespace engine
