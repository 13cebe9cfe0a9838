#pragma once

#include <span>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

// One point where two colliders touch, in world space.
struct ContactPoint {
    glm::vec3 point{0.0f};   // on the other collider's surface
    glm::vec3 normal{0.0f};  // unit length, pointing from the other collider toward the receiving one
    float separation = 0.0f; // metres; negative while the two overlap
};

// What a component hears in OnContactBegin/Stay/End: the other side of one touching pair, seen from the
// receiving object. Valid only during the callback (the points are the layer's own storage).
struct Contact {
    Collider* thisCollider = nullptr;     // the receiving object's collider of the pair
    Collider* collider = nullptr;         // the other collider
    SceneObject* object = nullptr;        // the other collider's object
    int layer = 0;                        // that object's layer
    RigidBody* body = nullptr;            // the other collider's body, null when it is static
    std::span<const ContactPoint> points; // empty in OnContactEnd
    // World m/s: the receiving body's velocity minus the other's (a static side counts as still).
    glm::vec3 relativeVelocity{0.0f};
    // World N·s: the total impulse the solver applied to the receiving side over this step's points
    // (each point's normal impulse along its normal); zero in OnContactEnd.
    glm::vec3 impulse{0.0f};
};

} // namespace engine
