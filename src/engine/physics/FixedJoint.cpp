#include "engine/physics/FixedJoint.h"

namespace engine {

JointSpec FixedJoint::jointSpec() const {
    JointSpec spec;
    spec.kind = JointSpec::Kind::Fixed;
    return spec;
}

} // namespace engine
