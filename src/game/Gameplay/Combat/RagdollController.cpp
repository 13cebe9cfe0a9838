/*
 * Holds a character in one of two opposite states, animated or ragdoll, and flips the animator and
 * the bodies together. Both creation and explosions go through SetRagdollEnabled, so `enabled_`,
 * the animator and the reachable bodies change in one place.
 */
#include "game/Gameplay/Combat/RagdollController.h"

#include "engine/anim/Animator.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/RigidBody.h"

namespace Gameplay {

namespace {
// The bodies of `object` and of its active descendants (an inactive branch keeps its flags).
void setKinematicBelow(engine::SceneObject& object, bool kinematic) {
    for (engine::RigidBody* body : object.getComponents<engine::RigidBody>()) {
        body->setKinematic(kinematic);
    }
    for (engine::Transform* child : object.transform().children()) {
        if (child->sceneObject().activeSelf()) {
            setKinematicBelow(child->sceneObject(), kinematic);
        }
    }
}
} // namespace

ENGINE_DEFINE_TYPE(RagdollController)

void RagdollController::describe(engine::TypeBuilder<RagdollController>& t) {
    t.field("pelvis", &RagdollController::pelvis);
    t.property("ragdollEnabled", &RagdollController::ragdollEnabled);
}

void RagdollController::SetRagdollEnabled(bool value) {
    enabled_ = value;
    if (engine::Animator* a = animator.get()) {
        a->setEnabled(!value);
    }
    setKinematicBelow(sceneObject(), !value);
}

void RagdollController::AddExplosionForce(const glm::vec3& position, float force, float explosionRadius) {
    // Must come before the push: a kinematic body does not react to forces.
    SetRagdollEnabled(true);
    if (engine::RigidBody* body = pelvis.get()) {
        body->pushExplosion(force, position, explosionRadius);
    }
}

void RagdollController::OnCreate() {
    animator = engine::Handle<engine::Animator>(getComponent<engine::Animator>());
    // Needed although `enabled_` already starts false, since this call makes the bodies kinematic.
    // It follows the lookup above so that the animator is reached too.
    SetRagdollEnabled(false);
}

} // namespace Gameplay
