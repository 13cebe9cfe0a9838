#pragma once

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/IColliderBounds.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/physics/ShapeForm.h"

namespace engine {

class PhysicsMaterial;
class PhysicsWorld;
class RigidBody;

// The base of every collision shape (BoxShape, SphereShape, CapsuleShape, and the mesh-sourced MeshShape and
// HullShape). A shape is given in its object's local space and scaled with it. It belongs to the nearest body
// at or above its object (one compound per body); with no body above it, it is static, and moving its object
// moves it. A trigger collider does not collide: it reports OnTriggerBegin/Stay/End instead of contacts. A
// collider takes part while it is enabled on an active object; a disabled one is left out.
//
// Field table (scene data): trigger, material, center.
class Collider : public Component, public IColliderBounds {
    ENGINE_TYPE(Collider, Component)

public:
    bool trigger() const;
    // Rebuilds the collider's simulated object at the next step or query.
    void setTrigger(bool trigger);
    // Friction and bounciness; null uses PhysicsSettings' default material.
    PhysicsMaterial* material() const;
    // Seen at the next step (new contacts use it at once).
    void setMaterial(PhysicsMaterial* material);
    // Local space, metres: the shape's centre relative to its object (scaled with the object).
    // A non-finite value is refused (logged). Moves the shape at the next step or query.
    glm::vec3 center() const;
    void setCenter(const glm::vec3& local);

    // The body this collider belongs to, or null when static (or not taking part now).
    RigidBody* attachedBody() const;

    // The local, unscaled description of the shape.
    virtual ShapeForm shapeForm() const = 0;

    // World space: the box around the simulated shape; around the object's position while the collider
    // takes no part. Does not allocate.
    bool boundsActive() const override;
    Bounds worldBounds() const override;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    // A shape's size changed: its simulated shape is rebuilt at the next step or query.
    void shapeChanged();
    // Logs a refused setting: "Physics: refused <what> on '<object>'".
    void refuse(const std::string& what) const;
    // The rule for a shape's sizes in metres (radii, heights, edges), which its table states and its
    // setters hold to as well, so no code builds a shape whose volume or inertia overflows.
    static FieldCheck sizeRule();
    // True when `metres` passes sizeRule(); otherwise logs "refused a <what> of <metres> (it must be ...)".
    bool acceptsSize(float metres, const char* what) const;

private:
    friend class BulletWorld;
    static void describe(TypeBuilder<Collider>& t);
    bool assignCenter(const glm::vec3& local);

    bool trigger_ = false;
    PhysicsMaterial* material_ = nullptr;
    glm::vec3 center_{0.0f};
    // The world's record of this collider while it takes part (slot in its pool), else -1.
    PhysicsWorld* world_ = nullptr;
    int32_t slot_ = -1;
};

} // namespace engine
