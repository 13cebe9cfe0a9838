#include "game/Gameplay/Combat/DestructibleOnExplode.h"

namespace Gameplay {

void DestructibleOnExplode::describe(engine::TypeBuilder<DestructibleOnExplode>& t) {
    t.field("forceFactor", &DestructibleOnExplode::forceFactor)
        .field("view", &DestructibleOnExplode::view)
        .field("fractures", &DestructibleOnExplode::fractures)
        .field("exploded", &DestructibleOnExplode::exploded);
}

void DestructibleOnExplode::OnExploded(const glm::vec3& /*position*/, float /*force*/,
                                       float /*explosionRadius*/) {}

void DestructibleOnExplode::OnStart() {}

void DestructibleOnExplode::OnTriggerBegin(engine::Collider& /*other*/) {}

} // namespace Gameplay
