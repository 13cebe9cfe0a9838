#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/physics/AxisLocks.h"
#include "engine/physics/PushMode.h"

namespace engine {

class FieldCheck;
class PhysicsWorld;

// A body moved by the simulation (dynamic) or by its transform (kinematic). Its colliders are the ones on
// its own object and on descendants that have no body of their own (one compound shape). The simulation
// writes a dynamic body's pose to its transform after each fixed step; a kinematic body's transform is
// read before each step. Velocities are world space, metres and radians per second. Nothing here
// allocates once the body exists, except changing a setting that rebuilds the body (said below).
//
// Field table (scene data): mass, linearDamping, angularDamping, kinematic, useGravity, locks,
// centerOfMass, interpolate, and the read-only properties velocity, angularVelocity, sleeping (so the state
// hash and scripts see them).
class RigidBody : public Component {
    ENGINE_TYPE(RigidBody, Component)

public:
    // ---- settings ----
    // Kilograms, > 0 and at most FieldLimits::mass (scene data refuses anything else; code that passes
    // such a value is refused, logged).
    float mass() const;
    void setMass(float kilograms);
    // Fraction of velocity lost per second, 0..FieldLimits::factor (held as the mass is).
    float linearDamping() const;
    void setLinearDamping(float perSecond);
    float angularDamping() const;
    void setAngularDamping(float perSecond);
    // A kinematic body follows its transform and pushes dynamic bodies; it is not pushed or pulled.
    // Switching either way keeps the pose its transform has now and leaves the body still (no velocity
    // from before the switch); a velocity set after the switch is kept.
    bool kinematic() const;
    void setKinematic(bool kinematic);
    // A dynamic body's object is drawn between its last two fixed steps: after the frame's fixed steps
    // the world places the object at the pose blended by the frame's fraction of a step, and puts the
    // simulated pose back before the next frame's steps and callbacks (docs/physics.md). Off by default.
    bool interpolate() const { return interpolate_; }
    void setInterpolate(bool interpolate) { interpolate_ = interpolate; }
    // World gravity (PhysicsWorld::gravity) acts on it; on by default.
    bool useGravity() const;
    void setUseGravity(bool useGravity);
    AxisLocks locks() const;
    void setLocks(AxisLocks locks);
    // Local space, metres from the object's origin; (0, 0, 0) by default.
    glm::vec3 centerOfMass() const;
    void setCenterOfMass(const glm::vec3& local);

    // ---- state ----
    // World m/s. Setting wakes the body; a non-finite value is refused (logged once per body).
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& worldMetresPerSecond);
    // World radians per second, about the centre of mass. Same rules.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& worldRadiansPerSecond);
    // World velocity of a world point moving with the body (linear + angular × offset).
    glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;
    // The body's world pose as of the last fixed step (also its transform's, unless code moved it since).
    glm::vec3 position() const;
    glm::quat rotation() const;

    bool sleeping() const;
    void wakeUp();
    void sleep();

    // ---- pushes, applied at the next fixed step and then forgotten; they wake the body ----
    // World space; see PushMode for the units. Ignored on a kinematic body; a non-finite push is refused.
    void push(const glm::vec3& world, PushMode mode = PushMode::Force);
    void pushTorque(const glm::vec3& world, PushMode mode = PushMode::Force);
    // An explosion at `centre` (world) of `force` newtons reaching `radius` metres: a force-mode push
    // away from the centre, scaled by the falloff in docs/physics.md, nothing at or past the radius.
    void pushExplosion(float force, const glm::vec3& centre, float radius);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class BulletWorld;
    static void describe(TypeBuilder<RigidBody>& t);
    bool assignMass(float kilograms);
    bool assignLinearDamping(float perSecond);
    bool assignAngularDamping(float perSecond);
    bool assignCenterOfMass(const glm::vec3& local);
    // False (and logged, naming `what`) when a setting fails the rule its table states.
    bool accepts(const FieldCheck& rule, float value, const char* what) const;
    // False (and logged once per body) when a value written by code is not finite.
    bool finiteOrRefused(const glm::vec3& value, const char* what);
    // Tells the world that a setting changed that rebuilds the simulated body.
    void rebuild();

    float mass_ = 1.0f;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.05f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool interpolate_ = false;
    AxisLocks locks_ = AxisLocks::None;
    glm::vec3 centerOfMass_{0.0f};
    // Kept while the body takes no part (disabled, inactive), and handed to the simulation when it does.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    bool refusedNonFinite_ = false;
    // The world's record of this body while it takes part (slot in its pool), else -1.
    PhysicsWorld* world_ = nullptr;
    int32_t slot_ = -1;
};

} // namespace engine
