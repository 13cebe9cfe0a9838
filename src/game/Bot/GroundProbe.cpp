#include "game/Bot/GroundProbe.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/objects/LayerNames.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayHit.h"
#include "game/Bot/BotSettings.h"

namespace Bot {

namespace {

// cos 60°: a surface whose normal leans further from up than this is a wall.
constexpr float kWallNormalUp = 0.5f;

glm::vec3 horizontal(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

} // namespace

GroundProbe::GroundProbe(engine::PhysicsWorld& physics, const BotSettings& settings)
    : physics_(physics), settings_(settings), mask_(groundLayers()) {}

engine::LayerSet GroundProbe::groundLayers() {
    engine::LayerSet mask = engine::LayerSet::All;
    for (const char* name : {"Player", "Enemy", "Ragdoll", "Bullet", "Bomb", "Trigger"}) {
        const int layer = engine::LayerNames::indexOf(name);
        if (layer >= 0) {
            mask = mask & ~engine::layerBit(layer);
        }
    }
    return mask;
}

bool GroundProbe::groundBelow(const glm::vec3& centre, const Motion& motion, float* groundY) const {
    const glm::vec3 origin = centre + glm::vec3(0.0f, settings_.probeRise, 0.0f);
    const float reach = settings_.probeRise + motion.radius + settings_.probeDrop;
    engine::RayHit hit;
    if (!physics_.raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), reach, hit, mask_,
                          engine::TriggerQuery::Ignore)) {
        return false;
    }
    if (hit.point.y < motion.killHeight) {
        return false;
    }
    if (groundY) {
        *groundY = hit.point.y;
    }
    return true;
}

bool GroundProbe::wallAhead(const Motion& motion, const glm::vec3& heading) const {
    engine::RayHit hit;
    if (!physics_.raycast(motion.position, heading, motion.radius + settings_.wallDistance, hit, mask_,
                          engine::TriggerQuery::Ignore)) {
        return false;
    }
    return hit.body == nullptr && hit.normal.y < kWallNormalUp;
}

bool GroundProbe::pathSafe(const Motion& motion, const glm::vec3& heading) const {
    if (wallAhead(motion, heading)) {
        return false;
    }
    const int samples = settings_.probeSamples > 0 ? settings_.probeSamples : 1;
    const float dt = settings_.probeTime / static_cast<float>(samples);
    const glm::vec3 desired = horizontal(heading) * motion.maxSpeed;
    glm::vec3 velocity = horizontal(motion.velocity);
    glm::vec3 point = motion.position;
    const float maxChange = motion.maxAcceleration * dt;
    for (int i = 0; i < samples; ++i) {
        glm::vec3 change = desired - velocity;
        const float length = glm::length(change);
        if (length > maxChange) {
            change *= maxChange / length;
        }
        velocity += change;
        point += velocity * dt;
        float groundY = 0.0f;
        if (!groundBelow(point, motion, &groundY)) {
            return false;
        }
        // Follow the ground, so a slope or a step keeps the next rays at the right height.
        point.y = groundY + motion.radius;
    }
    return true;
}

} // namespace Bot
