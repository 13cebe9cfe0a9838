/*
 * Fills in only the kind, leaving the form's other values at their defaults.
 */
#include "engine/physics/FixedJoint.h"

namespace engine {

JointForm FixedJoint::jointForm() const {
    JointForm form;
    form.kind = JointForm::Kind::Fixed;
    return form;
}

} // namespace engine
