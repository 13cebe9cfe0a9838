#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/objects/Handle.h"
#include "engine/core/reflection/TypeDeclaration.h"
#include "engine/core/reflection/TypeInfo.h"
#include "engine/physics/ContactPointReport.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
struct Contact;

// A Contact as a field-table value, so that a bound event can hand it to an operation: the same sides
// as the callback's Contact, with weak handles instead of pointers and the points copied, so it stays
// valid after the callback. World space.
struct ContactReport {
    ENGINE_RECORD(ContactReport)

    Handle<Collider> thisCollider;          // the receiving object's collider of the pair
    Handle<Collider> collider;              // the other collider
    Handle<SceneObject> object;             // the other collider's object
    int32_t layer = 0;                      // that object's layer
    Handle<RigidBody> body;                 // the other collider's body, empty when it is static
    std::vector<ContactPointReport> points; // empty for the end of a contact
    glm::vec3 relativeVelocity{0.0f};       // m/s, the receiving body's velocity minus the other's
    glm::vec3 impulse{0.0f};                // N·s applied to the receiving side this step

    // Allocates for the points.
    static ContactReport of(const Contact& contact);
    static void describe(TypeBuilder<ContactReport>& t);
};

} // namespace engine
