#pragma once

#include <glm/vec3.hpp>

#include "engine/core/objects/LayerSet.h"

namespace engine {
class PhysicsWorld;
} // namespace engine

namespace Bot {

struct BotSettings;

// Looks ahead of the rolling sphere with ray casts: would the path it takes toward a heading stay over
// ground (above the kill height), and is a wall right in front of it? The path is predicted from the
// sphere's velocity and current heading: the heading turns toward the new one no faster than the
// finger can turn it and the velocity follows within the sphere's acceleration limit, so a fast
// sphere is checked where its momentum carries it while it turns.
class GroundProbe {
public:
    // Where the sphere is and how it moves (world space, metres, seconds, radians).
    struct Motion {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        // The direction the agent is steering now (world, horizontal); zero when it has none.
        glm::vec3 heading{0.0f};
        float radius = 0.5f;
        float maxSpeed = 10.0f;
        float maxAcceleration = 10.0f;
        float killHeight = -1e9f;
        // How fast the finger can turn the heading, radians a second.
        float turnRate = 3.0f;
    };

    GroundProbe(engine::PhysicsWorld& physics, const BotSettings& settings);

    // The layers that count as ground and walls: every named layer but the agent's, the characters',
    // bullets', bombs' and triggers'.
    static engine::LayerSet groundLayers();

    // Whether the predicted path toward `heading` (horizontal, unit) keeps ground below it, the margin
    // beyond the turn included, whether from its end the sphere can still turn back on the ground, and
    // whether no wall blocks the first stretch of it.
    bool pathSafe(const Motion& motion, const glm::vec3& heading) const;
    // Ground under `centre` (a sphere centre) no further down than the settings allow, above killHeight.
    bool groundBelow(const glm::vec3& centre, const Motion& motion, float* groundY = nullptr) const;
    // A static surface steeper than 60 degrees within the wall distance along `heading`.
    bool wallAhead(const Motion& motion, const glm::vec3& heading) const;

private:
    // A point of a predicted path: where the sphere is, how it moves, and the path since the last ray.
    struct PathPoint {
        glm::vec3 position;
        glm::vec3 velocity;
        float travelled;
    };

    // Checks the ground under `point` and lays the point on it; false over a hole.
    bool onGround(glm::vec3& point, const Motion& motion) const;
    // The ground check of a path, once every probeSpacing of it.
    bool checkedGround(PathPoint& at, const Motion& motion) const;
    // Turning from heading `angle` toward its opposite by `side` (+1 counterclockwise), the sphere
    // stops gaining ground the old way while still on the ground.
    bool canTurnBack(PathPoint at, float angle, float side, const Motion& motion) const;
    static float roll(PathPoint& at, float angle, const Motion& motion, float dt);
    float step() const;

    engine::PhysicsWorld& physics_;
    const BotSettings& settings_;
    engine::LayerSet mask_;
};

} // namespace Bot
