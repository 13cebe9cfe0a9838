#pragma once

#include <glm/vec3.hpp>

#include "game/EaseTween/AnimationHandler.h"

namespace engine {
class Transform;
} // namespace engine

namespace EaseTween {

// Handlers for the end value of a position animation.
class Animators {
public:
    // A fixed point owned by the handler: the getter returns it, the setter moves it (retargeting).
    static AnimationHandler<glm::vec3> Position(const glm::vec3& endValue);
    // The world position of a transform, read when asked, so a moving target is followed. Once its
    // object is gone the getter returns the last position it read or set; the setter does nothing.
    static AnimationHandler<glm::vec3> TransformPosition(engine::Transform& endValue);
};

} // namespace EaseTween
