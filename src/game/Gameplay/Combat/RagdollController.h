#pragma once

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace engine {
class Animator;
class RigidBody;
} // namespace engine

namespace Gameplay {

// Switches a character between its animation (animator on, every body under it kinematic and following
// its bone) and a ragdoll (animator off, the bodies dynamic and the bones following them). On the
// character's root, beside its animator. Starts animated.
class RagdollController : public engine::Component {
    ENGINE_TYPE(RagdollController, engine::Component)

public:
    engine::Handle<engine::RigidBody> pelvis;  // the body explosions push
    engine::Handle<engine::Animator> animator; // found on creation on the same object

    void SetRagdollEnabled(bool value);
    bool ragdollEnabled() const { return enabled_; }
    // Ragdoll on, then the explosion push on `pelvis`.
    void AddExplosionForce(const glm::vec3& position, float force, float explosionRadius);

    void OnCreate() override;

    static void describe(engine::TypeBuilder<RagdollController>& t);

private:
    bool enabled_ = false;
};

} // namespace Gameplay
