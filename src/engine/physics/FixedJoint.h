#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// Holds the two bodies together as one: no turning, no sliding.
class FixedJoint : public Joint {
    ENGINE_TYPE(FixedJoint, Joint)

public:
    JointForm jointForm() const override;
};

} // namespace engine
