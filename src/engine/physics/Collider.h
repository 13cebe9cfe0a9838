#pragma once

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/IColliderBounds.h"

namespace engine {

class PhysicsMaterial;
class RigidBody;

// The base of every collision shape (BoxShape, SphereShape, CapsuleShape, MeshShape, HullShape). A shape
// is given in its object's local space and scaled with it. It belongs to the nearest body at or above its
// object (one compound per body); with no body above it, it is static, and moving its object moves it.
// A trigger collider does not collide: it reports OnTriggerBegin/Stay/End instead of contacts.
//
// Field table (scene data): trigger, material, center.
class Collider : public Component, public IColliderBounds {
    ENGINE_TYPE(Collider, Component)

public:
    bool trigger() const;
    void setTrigger(bool trigger);
    // Friction and bounciness; null uses PhysicsSettings' default material.
    PhysicsMaterial* material() const;
    void setMaterial(PhysicsMaterial* material);
    // Local space, metres: the shape's centre relative to its object.
    glm::vec3 center() const;
    void setCenter(const glm::vec3& local);

    // The body this collider belongs to, or null when static.
    RigidBody* attachedBody() const;

    bool boundsActive() const override;
    Bounds worldBounds() const override;
};

} // namespace engine
