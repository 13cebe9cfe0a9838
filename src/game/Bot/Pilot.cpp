/*
 * Turns the state of the agent, the sphere and the enemies into one heading, with a flag telling
 * whether the target is in throwing reach. plan picks a wanted direction, toward the target or
 * away from close enemies while the throw cools down, and safeHeading tests it, then detours
 * around it, against paths the probe predicts from what motionOf gathers. Distances and headings
 * are taken on the horizontal plane, and a zero vector means there is no direction. The only state
 * kept between calls is the side of the last detour, so successive plans try to pass an obstacle
 * the same way round.
 */
#include "game/Bot/Pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/physics/SphereShape.h"
#include "game/Bot/BotSettings.h"
#include "game/Gameplay/Agent/AgentController.h"
#include "game/Gameplay/Enemy/EnemyController.h"
#include "game/Gameplay/MovingSphere.h"

namespace Bot {

namespace {

// Drops the height before normalising. A length of 1e-5 or less gives zero rather than a division
// by almost nothing, and callers compare the result with zero exactly.
glm::vec3 flatUnit(const glm::vec3& v) {
    const glm::vec3 flat(v.x, 0.0f, v.z);
    const float length = glm::length(flat);
    return length > 1e-5f ? flat / length : glm::vec3(0.0f);
}

// `direction` turned about world up by `radians` (counterclockwise seen from above, +X toward +Z).
glm::vec3 turned(const glm::vec3& direction, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {direction.x * c - direction.z * s, 0.0f, direction.x * s + direction.z * c};
}

// The sphere reads its desired direction in its input space (x right, z forward): that space's axes, or
// the world's without one.
glm::vec3 worldDirection(const Gameplay::MovingSphere& sphere, const glm::vec3& input) {
    const engine::SceneObject* space = sphere.playerInputSpace.get();
    if (!space) {
        return input;
    }
    // The axes of a tilted space have a vertical part, so the result may leave the horizontal
    // plane; motionOf flattens it.
    return space->transform().right() * input.x + space->transform().forward() * input.z;
}

} // namespace

Pilot::Pilot(const BotSettings& settings) : settings_(settings) {}

Gameplay::EnemyController* Pilot::nearestEnemy(const std::vector<Gameplay::EnemyController*>& enemies,
                                               const glm::vec3& from) {
    Gameplay::EnemyController* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Gameplay::EnemyController* enemy : enemies) {
        if (enemy->isDead()) {
            continue;
        }
        const glm::vec3 offset = enemy->transform().position() - from;
        // Squared distances order the enemies just as well, so no root is needed. The strict
        // comparison below keeps the earlier enemy in the list on a tie.
        const float distance = offset.x * offset.x + offset.z * offset.z;
        if (distance < best) {
            best = distance;
            nearest = enemy;
        }
    }
    return nearest;
}

float Pilot::turnRate(float sensitivity, float frameTime) const {
    const float slide = settings_.strokeUnits();
    const float framesPerGrip =
        2.0f + static_cast<float>(settings_.repressFrames > 0 ? settings_.repressFrames : 0);
    // The steering's share is already a rate, while strokeTurn is an angle per stroke, so only the
    // latter is divided by the frame time. With the default settings, 60 frames a second and a
    // steering strong enough to reach the limit, 8 degrees a frame is 480 a second, and over 3
    // frames per grip that leaves 160 degrees a second.
    return std::min(slide * std::abs(sensitivity), glm::radians(settings_.strokeTurn) / frameTime) /
           framesPerGrip;
}

GroundProbe::Motion Pilot::motionOf(const Gameplay::AgentController& agent,
                                    const Gameplay::MovingSphere& sphere) const {
    GroundProbe::Motion motion;
    motion.position = sphere.transform().position();
    motion.velocity = sphere.Velocity();
    motion.heading = flatUnit(worldDirection(sphere, agent.desiredVelocity));
    motion.turnRate = turnRate(agent.sensitivity, agent.runtime().time().deltaTime());
    // Without a sphere shape the radius keeps the default of Motion, 0.5.
    if (const auto* shape = sphere.getComponent<engine::SphereShape>()) {
        motion.radius = shape->radius();
    }
    motion.maxSpeed = sphere.maxSpeed;
    motion.maxAcceleration = sphere.maxAcceleration;
    motion.killHeight = agent.killHeight;
    return motion;
}

glm::vec3 Pilot::awayFromThreats(const std::vector<Gameplay::EnemyController*>& enemies,
                                 const glm::vec3& from) const {
    glm::vec3 away(0.0f);
    for (const Gameplay::EnemyController* enemy : enemies) {
        if (enemy->isDead()) {
            continue;
        }
        const glm::vec3 apart = from - enemy->transform().position();
        const float distance = std::sqrt(apart.x * apart.x + apart.z * apart.z);
        const float reach = enemy->attackDistance + settings_.retreatMargin;
        if (distance >= reach) {
            continue;
        }
        // The push fades linearly from the enemy to the edge of its reach: with a reach of 10, an
        // enemy at 2.5 weighs 0.75 and one at 7.5 weighs 0.25. The check above leaves reach
        // greater than distance, so the divisor is positive.
        away += flatUnit(apart) * (1.0f - distance / reach);
    }
    // Pushes from opposite sides can cancel out to zero, in which case plan keeps heading for the
    // target.
    return flatUnit(away);
}

Pilot::Plan Pilot::plan(const Gameplay::AgentController& agent, const Gameplay::MovingSphere& sphere,
                        const Gameplay::EnemyController* target,
                        const std::vector<Gameplay::EnemyController*>& enemies, bool coolingDown,
                        const GroundProbe& probe) {
    Plan plan;
    if (!target) {
        return plan;
    }
    const GroundProbe::Motion motion = motionOf(agent, sphere);
    const glm::vec3 targetPosition = target->transform().position();
    glm::vec3 wanted = flatUnit(targetPosition - motion.position);
    if (coolingDown) {
        // Between throws it backs off out of the gunmen's reach, and comes in again when it can throw.
        if (const glm::vec3 away = awayFromThreats(enemies, motion.position); away != glm::vec3(0.0f)) {
            wanted = away;
        }
    }
    // Zero here means the sphere is level with the target on the plane, so it goes on the way it
    // is rolling. If it is at rest too, the plan returned below is empty.
    if (wanted == glm::vec3(0.0f)) {
        wanted = flatUnit(motion.velocity);
    }
    if (wanted == glm::vec3(0.0f)) {
        return plan;
    }
    plan.heading = safeHeading(motion, wanted, probe, plan.avoiding);
    plan.targetInThrowReach = inThrowReach(agent, motion.position, targetPosition);
    return plan;
}

glm::vec3 Pilot::safeHeading(const GroundProbe::Motion& motion, const glm::vec3& wanted,
                             const GroundProbe& probe, bool& avoiding) {
    avoiding = false;
    if (probe.pathSafe(motion, wanted)) {
        return wanted;
    }
    avoiding = true;
    const float step = glm::radians(settings_.avoidStep);
    // With the defaults the tries run 15 degrees to the remembered side, 15 to the other, then 30
    // and so on to 180, so the smallest safe turn wins.
    for (int k = 1; k <= settings_.avoidSteps; ++k) {
        for (float side : {lastDetourSide_, -lastDetourSide_}) {
            const glm::vec3 heading = turned(wanted, side * step * static_cast<float>(k));
            if (probe.pathSafe(motion, heading)) {
                lastDetourSide_ = side;
                return heading;
            }
        }
    }
    // Nothing ahead is safe: turn back the way it came, on the side of the last detour (a heading just
    // short of straight back, so the finger turns that way round).
    const glm::vec3 along = flatUnit(motion.velocity) == glm::vec3(0.0f) ? wanted : flatUnit(motion.velocity);
    return turned(along, lastDetourSide_ * (glm::pi<float>() - 0.2f));
}

bool Pilot::inThrowReach(const Gameplay::AgentController& agent, const glm::vec3& from,
                         const glm::vec3& targetPosition) const {
    const glm::vec3 offset(targetPosition.x - from.x, 0.0f, targetPosition.z - from.z);
    const float distance = glm::length(offset);
    // A target almost straight above or below gives no direction to compare with the facing, and
    // the division by distance further down needs a length well above zero.
    if (distance > settings_.throwRange || distance < 1e-3f) {
        return false;
    }
    const engine::SceneObject* view = agent.view.get();
    const glm::vec3 facing = flatUnit(view ? view->transform().forward() : agent.desiredVelocity);
    if (facing == glm::vec3(0.0f)) {
        return false;
    }
    // Both vectors are unit length, so their dot product is the cosine of the angle between them,
    // which grows as the angle shrinks. With a cone of 12 degrees it has to be at least about
    // 0.978.
    return glm::dot(facing, offset / distance) >= std::cos(glm::radians(settings_.throwCone));
}

} // namespace Bot
