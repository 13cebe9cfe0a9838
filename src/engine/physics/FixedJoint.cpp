/*
 * Describes a fixed joint by its kind alone, leaving the form's other fields at their defaults.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

ENGINE_DEFINE_TYPE(FixedJoint)

JointForm FixedJoint::jointForm() const {
    JointForm form;
    form.kind = JointForm::Kind::Fixed;
    return form;
}

} // namespace engine
