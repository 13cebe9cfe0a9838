#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// A ball joint with limits, for ragdolls and chains: the twist axis may swing inside a cone (two
// half-angles about the two directions across it) and the body may twist about that axis by up to a
// third angle either way.
// Field table (scene data): axis, swingLimit1, swingLimit2, twistLimit.
class ConeTwistJoint : public Joint {
    ENGINE_TYPE(ConeTwistJoint, Joint)

public:
    // Local direction in the own object's space, (0, 1, 0) by default (a chain hanging along Y); a zero
    // or non-finite one is refused (logged).
    glm::vec3 axis() const { return axis_; }
    void setAxis(const glm::vec3& local);
    // Degrees, 0..180 each (anything else is refused, logged); 45 by default.
    float swingLimit1() const { return swing1_; }
    float swingLimit2() const { return swing2_; }
    float twistLimit() const { return twist_; }
    void setLimits(float swing1Degrees, float swing2Degrees, float twistDegrees);

    JointForm jointForm() const override;

private:
    static void describe(TypeBuilder<ConeTwistJoint>& t);
    bool assignAxis(const glm::vec3& local);
    bool assignAngle(float& field, float degrees, const char* name);

    glm::vec3 axis_{0.0f, 1.0f, 0.0f};
    float swing1_ = 45.0f;
    float swing2_ = 45.0f;
    float twist_ = 45.0f;
};

} // namespace engine
