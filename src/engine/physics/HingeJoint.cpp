/*
 * Keeps a hinge's axis and angle limits, refuses bad values with a warning, and hands the result
 * to the physics layer as a JointForm. The property table writes through the assign functions,
 * which report refusal by returning false, while setAxis drops that result. Each accepted change
 * calls changed(), so that the constraint is remade with the new values.
 */
#include "engine/physics/HingeJoint.h"
#include "engine/core/reflection/FieldCheck.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

ENGINE_DEFINE_TYPE(HingeJoint)

void HingeJoint::describe(TypeBuilder<HingeJoint>& t) {
    t.property("axis", &HingeJoint::axis, &HingeJoint::assignAxis, FieldFlag::Setting)
        .attach(FieldCheck::range(-FieldLimits::length, FieldLimits::length));
    t.property("useLimits", &HingeJoint::useLimits, &HingeJoint::setUseLimits, FieldFlag::Setting);
    t.property("minAngle", &HingeJoint::minAngle, &HingeJoint::assignMin, FieldFlag::Setting)
        .attach(FieldCheck::range(-180, 180));
    t.property("maxAngle", &HingeJoint::maxAngle, &HingeJoint::assignMax, FieldFlag::Setting)
        .attach(FieldCheck::range(-180, 180));
}

bool HingeJoint::assignAxis(const glm::vec3& local) {
    const float length = glm::length(local);
    // Written as a negated test so that NaN fails it too. A vector so long that its length
    // overflows to infinity is also refused.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        Log::warning("Physics: refused a zero or non-finite hinge axis on '" + sceneObject().name() + "'");
        return false;
    }
    // Stored as given, not normalised, so axis() returns what was set.
    axis_ = local;
    changed();
    return true;
}

void HingeJoint::setAxis(const glm::vec3& local) {
    assignAxis(local);
}

void HingeJoint::setUseLimits(bool use) {
    useLimits_ = use;
    changed();
}

namespace {

bool inRange(float degrees) {
    // Both ends are allowed.
    return std::isfinite(degrees) && degrees >= -180.0f && degrees <= 180.0f;
}

} // namespace

// Each limit alone is checked against the range; the order of the two is checked when both are set
// together (data sets them one at a time, in any order).
bool HingeJoint::assignMin(float degrees) {
    if (!inRange(degrees)) {
        Log::warning("Physics: refused the hinge limit " + std::to_string(degrees) + " on '" +
                     sceneObject().name() + "' (it must be within -180..180 degrees)");
        return false;
    }
    minAngle_ = degrees;
    changed();
    return true;
}

bool HingeJoint::assignMax(float degrees) {
    if (!inRange(degrees)) {
        Log::warning("Physics: refused the hinge limit " + std::to_string(degrees) + " on '" +
                     sceneObject().name() + "' (it must be within -180..180 degrees)");
        return false;
    }
    maxAngle_ = degrees;
    changed();
    return true;
}

void HingeJoint::setLimits(float minDegrees, float maxDegrees) {
    // All or nothing: one bad value leaves both old limits in place. Equal limits are accepted.
    if (!inRange(minDegrees) || !inRange(maxDegrees) || minDegrees > maxDegrees) {
        Log::warning("Physics: refused the hinge limits " + std::to_string(minDegrees) + ".." +
                     std::to_string(maxDegrees) + " on '" + sceneObject().name() + "'");
        return;
    }
    minAngle_ = minDegrees;
    maxAngle_ = maxDegrees;
    changed();
}

JointForm HingeJoint::jointForm() const {
    JointForm form;
    form.kind = JointForm::Kind::Hinge;
    form.axis = axis_;
    form.useLimits = useLimits_;
    // Limits assigned one at a time can end up crossed. If the minimum is set to 120 while the
    // maximum is still 90, the form gets 90 to 120 and the stored values stay as they are.
    form.minAngle = std::min(minAngle_, maxAngle_);
    form.maxAngle = std::max(minAngle_, maxAngle_);
    return form;
}

} // namespace engine
