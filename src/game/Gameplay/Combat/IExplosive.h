#pragma once

#include <glm/vec3.hpp>

namespace Gameplay {

// A receiver of bomb explosions: the agent, enemies, breakable props and loose bodies. A bomb calls it once
// for each of the receiver's colliders inside its radius (world centre, force in newtons, radius in metres).
class IExplosive {
public:
    virtual ~IExplosive() = default;
    virtual void OnExploded(const glm::vec3& position, float force, float explosionRadius) = 0;
};

} // namespace Gameplay
