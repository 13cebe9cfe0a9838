#pragma once

// Private to the physics layer.

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/objects/LayerSet.h"
#include "engine/physics/RayHit.h"

namespace engine {

class BulletWorld;
class Collider;

// Ray casts and sphere overlaps over the simulated world. The caller has flushed it first.
class BulletQueries {
public:
    explicit BulletQueries(BulletWorld& world) : world_(world) {}

    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RayHit& hit,
                 LayerSet mask, bool hitTriggers);
    size_t raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      std::vector<RayHit>& hits, LayerSet mask, bool hitTriggers);
    size_t overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& found, LayerSet mask,
                         bool hitTriggers);

private:
    BulletWorld& world_;
};

} // namespace engine
