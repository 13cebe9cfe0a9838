#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/LayerSet.h"
#include "engine/core/objects/SceneObject.h"
#include "game/Gameplay/MovementState.h"

namespace engine {
class RigidBody;
} // namespace engine

namespace Gameplay {

// Moves the player's sphere. Its rigid body runs with the engine's gravity off: every physics step this
// component classifies the contacts reported since the last step (ground, steep, air), snaps the sphere
// back onto the ground after small bumps, steers the velocity toward the desired direction within an
// acceleration limit, applies jumps and its own gravity, and writes the velocity back to the body.
// Every frame it re-derives the input axes from `playerInputSpace` and rolls the visual `ball`.
//
// Needs a RigidBody on its own object (and a collider for the contacts). World space, metres, seconds;
// angles in degrees. The physics step allocates nothing.
class MovingSphere : public engine::Component {
    ENGINE_TYPE(MovingSphere, engine::Component)

public:
    // ---- settings ----
    // Its right and forward axes give the input axes; world X and Z without it.
    engine::Handle<engine::SceneObject> playerInputSpace;
    // The visual ball, turned (local rotation) to look as if it rolled without slipping.
    engine::Handle<engine::SceneObject> ball;
    float maxSpeed = 10.0f;            // m/s
    float maxSlopeSpeed = 20.0f;       // m/s, heading straight down a slope
    float maxAcceleration = 10.0f;     // m/s², on ground
    float maxAirAcceleration = 1.0f;   // m/s², touching nothing
    float maxSteepAcceleration = 1.0f; // m/s², touching only steep surfaces
    float jumpHeight = 2.0f;           // metres
    int32_t maxAirJumps = 0;           // jumps without contact
    float maxGroundAngle = 25.0f;      // steepest ground
    float maxStairsAngle = 50.0f;      // steepest ground on the layers of stairsMask
    float minSlopeAngle = 25.0f;       // ground at least this steep raises the speed limit downhill
    float maxSnapSpeed = 100.0f;       // m/s; no snapping above it
    float probeDistance = 1.0f;        // metres, the snapping ray
    engine::LayerSet probeMask = engine::LayerSet::All;
    engine::LayerSet stairsMask = engine::LayerSet::All;
    float ballRadius = 0.5f;          // metres, for the contact point and the rolling angle
    float ballAlignSpeed = 180.0f;    // degrees per metre travelled; 0 turns alignment off
    float ballAirRotation = 0.5f;     // rolling factor while flying
    float bulletPushBackForce = 0.0f; // m/s, speed of a knock-back

    // ---- run-time state other components read or write ----
    // Set by every jump; whoever reads it clears it.
    bool justJumped = false;
    // World directions of the knock-backs recorded since the last physics step; cleared by every step.
    glm::vec3 pushBackVelocity{0.0f};

    // The classification made at the start of the last physics step.
    MovementState State() const { return state_; }
    // World m/s: the velocity the last physics step worked out (without a knock-back).
    glm::vec3 Velocity() const { return velocity_; }
    // World orientation, metres: from the centre to the contact; zero when the last step reported none.
    glm::vec3 ContactPoint() const { return contactPoint_; }
    // World, unit length after a step: the ground normal, or up without ground.
    glm::vec3 ContactNormal() const { return contactNormal_; }
    // A steep surface was touched in the last or the previous simulation step.
    bool TouchSteep() const { return touchSteep_; }

    // ---- operations ----
    // Only the direction counts (input space: x right, z forward); the speed comes from the settings.
    void SetDesiredVelocity(glm::vec3 value);
    // No desired direction, and no pending jump.
    void Stop();
    // A jump at the next physics step, biased by `direction` (world); refused jumps are dropped.
    void DoJump(glm::vec3 direction);
    // No ground snapping for the next three physics steps, no jump-phase reset for the next two.
    void PreventSnapToGround();

    // Unit length (or zero): `vector` projected onto the plane of the current contact normal.
    glm::vec3 ProjectOnContactPlane(const glm::vec3& vector) const;
    // Unit length (or zero): direction − normal × (direction · normal), normalised.
    static glm::vec3 ProjectDirectionOnPlane(const glm::vec3& direction, const glm::vec3& normal);
    // The summed steep normal when steep surfaces were touched, else the contact normal.
    glm::vec3 GetSurfaceNormal() const;

    void OnCreate() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnContactStay(const engine::Contact& contact) override;

    static void describe(engine::TypeBuilder<MovingSphere>& t);

private:
    bool OnGround() const { return groundContactCount_ > 0; }
    bool OnSteep() const { return steepContactCount_ > 0; }
    float GetMinDot(int layer) const;
    void EvaluateCollision(const engine::Contact& contact);
    void UpdateState(float dt);
    bool SnapToGround();
    bool CheckSteepContacts();
    void UpdateConnectionState(float dt);
    void AdjustVelocity(const glm::vec3& gravity, float dt);
    void Jump(const glm::vec3& gravity);
    void ClearState();
    void UpdateBall(float dt);
    glm::quat AlignBallRotation(const glm::vec3& axis, const glm::quat& rotation, float distance) const;

    engine::Handle<engine::RigidBody> body_;
    engine::Handle<engine::RigidBody> connectedBody_;
    engine::Handle<engine::RigidBody> previousConnectedBody_;

    MovementState state_ = MovementState::Ground;
    glm::vec3 contactPoint_{0.0f};
    bool touchSteep_ = false;

    glm::vec3 desiredVelocity_{0.0f};
    glm::vec3 velocity_{0.0f};
    glm::vec3 connectionVelocity_{0.0f};
    glm::vec3 connectionWorldPosition_{0.0f};
    glm::vec3 connectionLocalPosition_{0.0f};
    glm::vec3 upAxis_{0.0f};
    glm::vec3 rightAxis_{0.0f};
    glm::vec3 forwardAxis_{0.0f};
    bool desiredJump_ = false;
    glm::vec3 jumpDirection_{0.0f};
    glm::vec3 contactNormal_{0.0f};
    glm::vec3 steepNormal_{0.0f};
    glm::vec3 lastContactNormal_{0.0f};
    glm::vec3 lastSteepNormal_{0.0f};
    glm::vec3 lastConnectionVelocity_{0.0f};
    int32_t groundContactCount_ = 0;
    int32_t steepContactCount_ = 0;
    int32_t lastSteepContactCount_ = 0;
    int32_t jumpPhase_ = 0;
    float minGroundDotProduct_ = 0.0f;
    float minStairsDotProduct_ = 0.0f;
    int32_t stepsSinceLastGrounded_ = 0;
    int32_t stepsSinceLastJump_ = 0;
};

} // namespace Gameplay
