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
// sphere's velocity, turning toward the heading within its acceleration limit, so a fast sphere is
// checked further out, where its momentum carries it.
class GroundProbe {
public:
    // Where the sphere is and how it moves (world space, metres, seconds).
    struct Motion {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float radius = 0.5f;
        float maxSpeed = 10.0f;
        float maxAcceleration = 10.0f;
        float killHeight = -1e9f;
    };

    GroundProbe(engine::PhysicsWorld& physics, const BotSettings& settings);

    // The layers that count as ground and walls: every named layer but the agent's, the characters',
    // bullets', bombs' and triggers'.
    static engine::LayerSet groundLayers();

    // Whether the predicted path toward `heading` (horizontal, unit) keeps ground below every point and
    // no wall blocks the first stretch of it.
    bool pathSafe(const Motion& motion, const glm::vec3& heading) const;
    // Ground under `centre` (a sphere centre) no further down than the settings allow, above killHeight.
    bool groundBelow(const glm::vec3& centre, const Motion& motion, float* groundY = nullptr) const;
    // A static surface steeper than 60 degrees within the wall distance along `heading`.
    bool wallAhead(const Motion& motion, const glm::vec3& heading) const;

private:
    engine::PhysicsWorld& physics_;
    const BotSettings& settings_;
    engine::LayerSet mask_;
};

} // namespace Bot
