#include "game/Gameplay/Combat/RagdollController.h"

#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"

namespace Gameplay {

void RagdollController::describe(engine::TypeBuilder<RagdollController>& t) {
    t.field("pelvis", &RagdollController::pelvis);
}

void RagdollController::SetRagdollEnabled(bool value) {
    enabled_ = value;
}

void RagdollController::AddExplosionForce(const glm::vec3& /*position*/, float /*force*/,
                                          float /*explosionRadius*/) {}

void RagdollController::OnCreate() {}

} // namespace Gameplay
