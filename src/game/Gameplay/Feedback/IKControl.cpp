/*
 * Feeds look-at and hand targets to the animator through its IK pass. OnCreate caches the animator
 * and gives the head a starting point straight ahead; HeadLookAt and HeadLookForward move that
 * point later. OnIKPass writes the weights first and the goals after them, reading the public
 * fields afresh at each pass.
 */
#include "game/Gameplay/Feedback/IKControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Gameplay {

namespace {
// How far ahead the head looks when it looks forward.
constexpr float kLookAheadDistance = 3.0f;

void placeHand(engine::Animator& animator, engine::AvatarIKGoal goal, engine::SceneObject* target) {
    if (!target) {
        return;
    }
    animator.SetIKPosition(goal, target->transform().position());
    animator.SetIKRotation(goal, target->transform().rotation());
}
} // namespace

ENGINE_DEFINE_TYPE(IKControl)

void IKControl::describe(engine::TypeBuilder<IKControl>& t) {
    t.field("IKActive", &IKControl::IKActive)
        .field("LookAtWeight", &IKControl::LookAtWeight)
        .attach(engine::FieldCheck::range(0, 1))
        .field("HandsWeight", &IKControl::HandsWeight)
        .attach(engine::FieldCheck::range(0, 1))
        .field("leftHandTarget", &IKControl::leftHandTarget)
        .field("rightHandTarget", &IKControl::rightHandTarget);
    t.requireComponent<engine::Animator>();
}

void IKControl::HeadLookForward() {
    // This is a fixed world point taken once: it does not follow when the character turns or
    // walks, unless the method is called again.
    lookAtTarget = transform().position() + transform().forward() * kLookAheadDistance;
}

void IKControl::HeadLookAt(const glm::vec3& value) {
    lookAtTarget = value;
}

void IKControl::OnCreate() {
    animator_ = engine::Handle<engine::Animator>(getComponent<engine::Animator>());
    HeadLookForward();
}

void IKControl::OnIKPass(int /*layer*/) {
    engine::Animator* animator = animator_.get();
    if (!animator) {
        return;
    }
    const float w = IKActive ? ikWeight_ : 0.0f;
    const float hands = w * HandsWeight;
    // The weights are written even with IK off, so the zeros replace those of an earlier active
    // pass.
    animator->SetLookAtWeight(w * LookAtWeight);
    for (engine::AvatarIKGoal goal : {engine::AvatarIKGoal::RightHand, engine::AvatarIKGoal::LeftHand}) {
        animator->SetIKPositionWeight(goal, hands);
        animator->SetIKRotationWeight(goal, hands);
    }
    if (!IKActive) {
        return;
    }
    placeHand(*animator, engine::AvatarIKGoal::RightHand, rightHandTarget.get());
    placeHand(*animator, engine::AvatarIKGoal::LeftHand, leftHandTarget.get());
    // At zero weight the look-at point has no influence, so it is not sent.
    if (LookAtWeight > 0.0f) {
        animator->SetLookAtPosition(lookAtTarget);
    }
}

} // namespace Gameplay
