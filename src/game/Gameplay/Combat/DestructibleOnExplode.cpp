/*
 * Swaps a prop's whole model for its broken pieces and drives them apart. Start shows the model
 * and hides the pieces; later a bomb's call or the agent entering the trigger leads into the same
 * OnExploded. The `exploded` flag is shared by both paths, so only the first one takes effect.
 */
#include "game/Gameplay/Combat/DestructibleOnExplode.h"

#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/Gameplay/Agent/AgentController.h"

namespace Gameplay {

namespace {
// The agent smashes a prop by touching it, as an explosion of this force and reach at the agent.
constexpr float kTouchForce = 5000.0f;
constexpr float kTouchRadius = 50.0f;
} // namespace

ENGINE_DEFINE_TYPE(DestructibleOnExplode)

void DestructibleOnExplode::describe(engine::TypeBuilder<DestructibleOnExplode>& t) {
    t.field("forceFactor", &DestructibleOnExplode::forceFactor)
        .attach(engine::FieldCheck::nonNegative(engine::FieldLimits::factor));
    t.field("view", &DestructibleOnExplode::view)
        .field("fractures", &DestructibleOnExplode::fractures)
        .field("exploded", &DestructibleOnExplode::exploded);
}

void DestructibleOnExplode::OnExploded(const glm::vec3& position, float force, float explosionRadius) {
    if (exploded) {
        return;
    }
    // Set before any work, because a bomb calls once per collider in its radius and the repeats
    // must find the prop already broken.
    exploded = true;
    engine::SceneObject* pieces = fractures.get();
    if (pieces) {
        pieces->setActive(true);
    }
    if (engine::SceneObject* intact = view.get()) {
        intact->setActive(false);
    }
    // With no `fractures` the prop still counts as exploded and its intact model is hidden; there
    // is only nothing to push.
    if (!pieces) {
        return;
    }
    // A touch with forceFactor 0.5 gives 0.5 × 5000 = 2500 for each piece; the force is not
    // divided among them.
    const float push = forceFactor * force;
    for (engine::Transform* child : pieces->transform().children()) {
        if (auto* body = child->sceneObject().getComponent<engine::RigidBody>()) {
            body->pushExplosion(push, position, explosionRadius);
        }
    }
}

void DestructibleOnExplode::OnStart() {
    if (engine::SceneObject* pieces = fractures.get()) {
        pieces->setActive(false);
    }
    if (engine::SceneObject* intact = view.get()) {
        intact->setActive(true);
    }
}

void DestructibleOnExplode::OnTriggerBegin(engine::Collider& other) {
    if (exploded) {
        return;
    }
    // Centred where the agent's collider is: the agent's own object stays behind while its sphere rolls.
    if (other.sceneObject().getComponentInParent<AgentController>()) {
        OnExploded(other.transform().position(), kTouchForce, kTouchRadius);
    }
}

} // namespace Gameplay
