#pragma once

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"

namespace Gameplay {

// Moves its object back and forth between where it starts and `offset` from there, easing in and out at
// both ends, in fixed steps: put it on a kinematic body and the body follows at a smooth speed, carrying
// what stands on it. The path is in the parent's space (local position), metres.
class MovingPlatform : public engine::Component {
    ENGINE_TYPE(MovingPlatform, engine::Component)

public:
    // Local metres from the start to the far end of the path.
    glm::vec3 offset{0.0f, 0.0f, 4.0f};
    // Seconds for the way there and back, > 0; 0 or less holds the platform at its start.
    float period = 6.0f;

    void OnStart() override;
    void OnPhysicsStep() override;

    static void describe(engine::TypeBuilder<MovingPlatform>& t);

private:
    glm::vec3 start_{0.0f};
    double elapsed_ = 0.0; // fixed-step seconds since the start
};

} // namespace Gameplay
