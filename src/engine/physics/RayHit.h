#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

// The result of a ray cast, in world space.
struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // unit length, facing the ray's origin side of the surface
    float distance = 0.0f;  // metres from the origin along the ray
    Collider* collider = nullptr;
    RigidBody* body = nullptr; // the collider's body, null when it is static
    SceneObject* object = nullptr;
};

} // namespace engine
