#include "game/Bot/GroundProbe.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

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

glm::vec3 safeUnit(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

// The turn in radians, in [-π, π], that takes a heading angle from one to the other.
float shortestTurn(float from, float to) {
    return std::remainder(to - from, glm::two_pi<float>());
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
    if (!physics_.observeRaycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), reach, hit, mask_,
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
    if (!physics_.observeRaycast(motion.position, heading, motion.radius + settings_.wallDistance, hit, mask_,
                                 engine::TriggerQuery::Ignore)) {
        return false;
    }
    return hit.body == nullptr && hit.normal.y < kWallNormalUp;
}

bool GroundProbe::onGround(glm::vec3& point, const Motion& motion) const {
    float groundY = 0.0f;
    if (!groundBelow(point, motion, &groundY)) {
        return false;
    }
    // Follow the ground, so a slope or a step keeps the next rays at the right height.
    point.y = groundY + motion.radius;
    return true;
}

// One step of the sphere toward the heading `angle`: the velocity follows within the acceleration limit.
// Returns how far the velocity still was from the wanted one before the step.
float GroundProbe::roll(PathPoint& at, float angle, const Motion& motion, float dt) {
    const glm::vec3 desired = glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * motion.maxSpeed;
    glm::vec3 change = desired - at.velocity;
    const float length = glm::length(change);
    const float maxChange = motion.maxAcceleration * dt;
    if (length > maxChange) {
        change *= maxChange / length;
    }
    at.velocity += change;
    at.position += at.velocity * dt;
    at.travelled += glm::length(at.velocity) * dt;
    return length - maxChange;
}

bool GroundProbe::checkedGround(PathPoint& at, const Motion& motion) const {
    if (at.travelled < settings_.probeSpacing) {
        return true;
    }
    at.travelled = 0.0f;
    // A little ahead of the centre, so the path keeps clear of the edge rather than balancing on it.
    glm::vec3 probe = at.position + safeUnit(at.velocity) * settings_.edgeClearance;
    if (!onGround(probe, motion)) {
        return false;
    }
    at.position.y = probe.y;
    return true;
}

bool GroundProbe::pathSafe(const Motion& motion, const glm::vec3& heading) const {
    if (wallAhead(motion, heading)) {
        return false;
    }
    const float dt = step();
    const float target = std::atan2(heading.z, heading.x);
    float angle = motion.heading == glm::vec3(0.0f) ? target : std::atan2(motion.heading.z, motion.heading.x);
    PathPoint at{motion.position, horizontal(motion.velocity), 0.0f};
    for (float t = 0.0f; t < settings_.probeMaxTime; t += dt) {
        const float maxTurn = motion.turnRate * dt;
        angle += std::clamp(shortestTurn(angle, target), -maxTurn, maxTurn);
        const float stillOff = roll(at, angle, motion, dt);
        if (!checkedGround(at, motion)) {
            return false;
        }
        if (std::abs(shortestTurn(angle, target)) < 1e-4f && stillOff <= 0.0f) {
            break; // rolling the new way
        }
    }
    if (!onGround(at.position, motion)) {
        return false;
    }
    const float spacing = std::max(settings_.probeSpacing, 0.1f);
    for (float along = spacing; along < settings_.probeMargin + spacing; along += spacing) {
        glm::vec3 ahead = at.position + horizontal(heading) * std::min(along, settings_.probeMargin);
        if (!onGround(ahead, motion)) {
            return false;
        }
    }
    // From where the turn ends, the sphere must still be able to turn back on the ground to one side or
    // the other, or the next frame may find no safe way at all.
    return canTurnBack(at, target, 1.0f, motion) || canTurnBack(at, target, -1.0f, motion);
}

bool GroundProbe::canTurnBack(PathPoint at, float angle, float side, const Motion& motion) const {
    const float dt = step();
    const glm::vec3 forward = at.velocity;
    const float end = angle + side * glm::pi<float>();
    for (float t = 0.0f; t < settings_.probeMaxTime; t += dt) {
        const float maxTurn = motion.turnRate * dt;
        angle += side * std::min(maxTurn, std::abs(end - angle));
        roll(at, angle, motion, dt);
        if (!checkedGround(at, motion)) {
            return false;
        }
        if (glm::dot(at.velocity, forward) <= 0.0f) {
            return true; // it no longer gains ground the old way
        }
    }
    return false;
}

float GroundProbe::step() const {
    return std::max(settings_.probeStep, 1e-3f);
}

} // namespace Bot
