#include "game/Gameplay/Combat/ExplosiveComponent.h"

#include "engine/physics/RigidBody.h"

namespace Gameplay {

void ExplosiveComponent::describe(engine::TypeBuilder<ExplosiveComponent>& t) {
    t.field("forceFactor", &ExplosiveComponent::forceFactor);
}

void ExplosiveComponent::OnExploded(const glm::vec3& /*position*/, float /*force*/,
                                    float /*explosionRadius*/) {}

void ExplosiveComponent::OnCreate() {}

} // namespace Gameplay
