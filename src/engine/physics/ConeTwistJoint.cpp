/*
 * Stores the twist axis and three limit angles of a cone-twist joint and hands them over as a
 * JointForm. Scene data sets each angle separately through assignAngle, while code sets all three
 * together through setLimits; both accept 0 to 180 degrees. Each accepted change calls changed(),
 * and a refused one is logged and leaves the joint as it was.
 */
#include "engine/physics/ConeTwistJoint.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

ENGINE_DEFINE_TYPE(ConeTwistJoint)

void ConeTwistJoint::describe(TypeBuilder<ConeTwistJoint>& t) {
    t.property("axis", &ConeTwistJoint::axis, &ConeTwistJoint::assignAxis, FieldFlag::Setting)
        .attach(FieldCheck::range(-FieldLimits::length, FieldLimits::length));
    // The lambda binds the one angle this property edits, so the three properties share a single
    // check and differ only in field and log name.
    t.property(
         "swingLimit1", &ConeTwistJoint::swingLimit1,
         [](ConeTwistJoint& j, float v) { return j.assignAngle(j.swing1_, v, "swing limit"); },
         FieldFlag::Setting)
        .attach(FieldCheck::range(0, 180));
    t.property(
         "swingLimit2", &ConeTwistJoint::swingLimit2,
         [](ConeTwistJoint& j, float v) { return j.assignAngle(j.swing2_, v, "swing limit"); },
         FieldFlag::Setting)
        .attach(FieldCheck::range(0, 180));
    t.property(
         "twistLimit", &ConeTwistJoint::twistLimit,
         [](ConeTwistJoint& j, float v) { return j.assignAngle(j.twist_, v, "twist limit"); },
         FieldFlag::Setting)
        .attach(FieldCheck::range(0, 180));
}

bool ConeTwistJoint::assignAxis(const glm::vec3& local) {
    const float length = glm::length(local);
    // Written as a negated comparison so that a NaN length is refused too, since NaN > 0 is false.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        Log::warning("Physics: refused a zero or non-finite joint axis on '" + sceneObject().name() + "'");
        return false;
    }
    // Stored as given, not normalised: (0, 3, 0) stays (0, 3, 0), also in the JointForm.
    axis_ = local;
    changed();
    return true;
}

void ConeTwistJoint::setAxis(const glm::vec3& local) {
    assignAxis(local);
}

bool ConeTwistJoint::assignAngle(float& field, float degrees, const char* name) {
    // NaN would pass both range comparisons, so the finite test is what stops it.
    if (!std::isfinite(degrees) || degrees < 0.0f || degrees > 180.0f) {
        Log::warning(std::string("Physics: refused the ") + name + " " + std::to_string(degrees) + " on '" +
                     sceneObject().name() + "' (it must be within 0..180 degrees)");
        return false;
    }
    field = degrees;
    changed();
    return true;
}

void ConeTwistJoint::setLimits(float swing1Degrees, float swing2Degrees, float twistDegrees) {
    auto ok = [](float d) { return std::isfinite(d) && d >= 0.0f && d <= 180.0f; };
    // All three are checked before any is stored, so (30, 200, 10) changes nothing, not even the
    // first swing limit.
    if (!ok(swing1Degrees) || !ok(swing2Degrees) || !ok(twistDegrees)) {
        Log::warning("Physics: refused cone-twist limits on '" + sceneObject().name() +
                     "' (each must be within 0..180 degrees)");
        return;
    }
    swing1_ = swing1Degrees;
    swing2_ = swing2Degrees;
    twist_ = twistDegrees;
    changed();
}

// Angles leave here in degrees, and the axis in the object's local space.
JointForm ConeTwistJoint::jointForm() const {
    JointForm form;
    form.kind = JointForm::Kind::ConeTwist;
    form.axis = axis_;
    form.swing1 = swing1_;
    form.swing2 = swing2_;
    form.twist = twist_;
    return form;
}

} // namespace engine
