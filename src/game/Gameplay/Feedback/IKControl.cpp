#include "game/Gameplay/Feedback/IKControl.h"

#include "engine/anim/Animator.h"

namespace Gameplay {

void IKControl::describe(engine::TypeBuilder<IKControl>& t) {
    t.field("IKActive", &IKControl::IKActive)
        .field("LookAtWeight", &IKControl::LookAtWeight)
        .field("HandsWeight", &IKControl::HandsWeight)
        .field("leftHandTarget", &IKControl::leftHandTarget)
        .field("rightHandTarget", &IKControl::rightHandTarget);
}

void IKControl::HeadLookForward() {}

void IKControl::HeadLookAt(const glm::vec3& value) {
    lookAtTarget = value;
}

void IKControl::OnCreate() {}

void IKControl::OnIKPass(int /*layer*/) {}

} // namespace Gameplay
