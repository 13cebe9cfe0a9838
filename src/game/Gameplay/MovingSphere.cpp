/*
 * Rolls a sphere over ground, slopes and moving bodies by computing its velocity itself. Contact
 * callbacks add up normals and counts between physics steps; OnPhysicsStep turns them into a
 * ground, steep or air state, steers, jumps or applies gravity, writes the velocity to the body
 * and clears the sums for the next round. Input calls only record a wish that the next step
 * consumes. OnUpdate runs per frame: it refreshes the input axes and turns the visual ball from
 * the body's velocity and the `last...` copies that ClearState leaves behind.
 */
#include "game/Gameplay/MovingSphere.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Rotation.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TriggerQuery.h"

namespace Gameplay {

namespace {

constexpr float kDegreesPerRadian = 180.0f / glm::pi<float>();
constexpr float kRadiansPerDegree = glm::pi<float>() / 180.0f;

// Vectors this short have no direction worth keeping: they normalise to zero.
glm::vec3 normalized(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

// The vector with its length limited to `maxLength`.
glm::vec3 clampLength(const glm::vec3& v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength && length > 0.0f ? v * (maxLength / length) : v;
}

} // namespace

void MovingSphere::SetDesiredVelocity(glm::vec3 value) {
    // The magnitude is dropped: (0.3, 0, 0.4) is stored as (0.6, 0, 0.8), and AdjustVelocity
    // supplies the speed.
    desiredVelocity_ = normalized(value);
}

void MovingSphere::Stop() {
    desiredVelocity_ = glm::vec3(0.0f);
    desiredJump_ = false;
}

// Only records the request; a second call before the next physics step replaces the direction and
// still gives one jump.
void MovingSphere::DoJump(glm::vec3 direction) {
    jumpDirection_ = direction;
    desiredJump_ = true;
}

void MovingSphere::PreventSnapToGround() {
    // UpdateState raises this to 0, 1 and 2 in the next three steps, and SnapToGround refuses up
    // to 2.
    stepsSinceLastJump_ = -1;
}

glm::vec3 MovingSphere::ProjectOnContactPlane(const glm::vec3& vector) const {
    return ProjectDirectionOnPlane(vector, contactNormal_);
}

glm::vec3 MovingSphere::ProjectDirectionOnPlane(const glm::vec3& direction, const glm::vec3& normal) {
    return normalized(direction - normal * glm::dot(direction, normal));
}

glm::vec3 MovingSphere::GetSurfaceNormal() const {
    return OnSteep() ? steepNormal_ : contactNormal_;
}

void MovingSphere::OnCreate() {
    body_ = getComponent<engine::RigidBody>();
    if (engine::RigidBody* body = body_.get()) {
        // OnPhysicsStep adds gravity itself so that it can reduce it at rest; with the body's own
        // gravity on, it would act twice.
        body->setUseGravity(false);
    } else {
        engine::Log::error("MovingSphere: no RigidBody on '" + sceneObject().name() + "'; it will not move");
    }
    // The limits are kept as cosines so that a contact can be tested with one dot product: 25
    // degrees gives about 0.906, 50 degrees about 0.643. They are computed here only, so later
    // changes to the angles have no effect on them.
    minGroundDotProduct_ = std::cos(maxGroundAngle * kRadiansPerDegree);
    minStairsDotProduct_ = std::cos(maxStairsAngle * kRadiansPerDegree);
}

float MovingSphere::GetMinDot(int layer) const {
    return engine::contains(stairsMask, layer) ? minStairsDotProduct_ : minGroundDotProduct_;
}

void MovingSphere::OnContactBegin(const engine::Contact& contact) {
    EvaluateCollision(contact);
}

void MovingSphere::OnContactStay(const engine::Contact& contact) {
    EvaluateCollision(contact);
}

// Sorts each contact point by how far its normal leans from up. A slope of 40 degrees has a dot of
// about 0.766: ground on a stairs layer (limit 0.643), steep on others (limit 0.906). Normals are
// summed, not averaged, and UpdateState normalises the sum later.
void MovingSphere::EvaluateCollision(const engine::Contact& contact) {
    const float minDot = GetMinDot(contact.layer);
    for (const engine::ContactPoint& point : contact.points) {
        const float up = glm::dot(upAxis_, point.normal);
        if (up >= minDot) {
            groundContactCount_ += 1;
            contactNormal_ += point.normal;
            connectedBody_ = contact.body;
        } else if (up > -0.01f) {
            steepContactCount_ += 1;
            steepNormal_ += point.normal;
            // A steep surface may supply the connected body only while no ground has been found; a
            // ground point found later overwrites it.
            if (groundContactCount_ == 0) {
                connectedBody_ = contact.body;
            }
        }
        // Anything facing further down is a ceiling: it neither holds nor steers the sphere.
    }
}

void MovingSphere::OnPhysicsStep() {
    engine::RigidBody* body = body_.get();
    if (!body) {
        return;
    }
    const float dt = runtime().time().fixedDeltaTime();
    const glm::vec3 gravity = runtime().system<engine::PhysicsWorld>().gravity();
    upAxis_ = glm::vec3(0.0f, 1.0f, 0.0f);
    // Must come before steering and jumping: it reads the body's velocity and settles the contact
    // normal and counts that both rely on.
    UpdateState(dt);
    AdjustVelocity(gravity, dt);
    if (desiredJump_) {
        // Cleared before the attempt, so a refused jump does not fire later on landing.
        desiredJump_ = false;
        Jump(gravity);
    } else if (OnGround() && glm::dot(velocity_, velocity_) < 0.01f) {
        // At rest only the part of gravity that presses into the ground acts, so the sphere does not
        // creep down a slope.
        velocity_ += contactNormal_ * (glm::dot(gravity, contactNormal_) * dt);
    } else {
        velocity_ += gravity * dt;
    }
    // The knock-back reaches `velocity_` through the body at the next step; several hits in one step
    // share one push of the set speed.
    body->setVelocity(velocity_ + normalized(pushBackVelocity) * bulletPushBackForce);
    // Comes last, because everything above still needs the contacts, and the next callbacks must
    // start summing from zero.
    ClearState();
}

void MovingSphere::UpdateState(float dt) {
    stepsSinceLastGrounded_ += 1;
    stepsSinceLastJump_ += 1;
    // Reading the velocity back picks up what collisions did to it since the last step.
    velocity_ = body_->velocity();
    // Taken before snapping can invent a contact, so it reflects reported contacts only. Flat
    // ground with radius 0.5 gives (0, -0.5, 0).
    contactPoint_ = -normalized(contactNormal_ + steepNormal_) * ballRadius;
    // Looking back one step as well bridges a single step without contact.
    touchSteep_ = steepContactCount_ > 0 || lastSteepContactCount_ > 0;
    // The order matters: the ray is cast only without ground contact, and steep contacts are
    // combined only when snapping failed too. Either one sets the ground count when it succeeds.
    if (OnGround() || SnapToGround() || CheckSteepContacts()) {
        stepsSinceLastGrounded_ = 0;
        // In the step after a jump this counter is 1 and the ground may still be reported;
        // resetting the phase then would give back a jump just used.
        if (stepsSinceLastJump_ > 1) {
            jumpPhase_ = 0;
        }
        // A single reported normal is unit length already.
        if (groundContactCount_ > 1) {
            contactNormal_ = normalized(contactNormal_);
        }
    } else {
        // Without ground, up serves as the plane normal, so steering stays horizontal and an air
        // jump pushes upward.
        contactNormal_ = upAxis_;
    }
    if (engine::RigidBody* connected = connectedBody_.get()) {
        // A lighter dynamic body gives way under the sphere instead of carrying it.
        if (connected->kinematic() || connected->mass() >= body_->mass()) {
            UpdateConnectionState(dt);
        }
    }
    state_ = OnGround() ? MovementState::Ground : OnSteep() ? MovementState::Steep : MovementState::Air;
}

bool MovingSphere::SnapToGround() {
    // Only the first step after losing the ground may snap, and never right after a jump.
    if (stepsSinceLastGrounded_ > 1 || stepsSinceLastJump_ <= 2) {
        return false;
    }
    const float speed = glm::length(velocity_);
    if (speed > maxSnapSpeed) {
        return false;
    }
    engine::RayHit hit;
    // The ray starts at the body's position, not at the sphere's surface, so probeDistance has to
    // exceed the radius to reach below it.
    if (!runtime().system<engine::PhysicsWorld>().raycast(body_->position(), -upAxis_, probeDistance, hit,
                                                          probeMask, engine::TriggerQuery::Ignore)) {
        return false;
    }
    const int layer = hit.object ? hit.object->layer() : 0;
    if (glm::dot(upAxis_, hit.normal) < GetMinDot(layer)) {
        return false;
    }
    // From here on the step treats the sphere as grounded, though no contact was reported.
    groundContactCount_ = 1;
    contactNormal_ = hit.normal;
    const float dot = glm::dot(velocity_, hit.normal);
    // Only motion away from the ground is bent back onto it, and the speed is kept: over flat
    // ground (3, 4, 0) becomes (5, 0, 0). A sphere already moving toward the ground is left alone.
    if (dot > 0.0f) {
        velocity_ = normalized(velocity_ - hit.normal * dot) * speed;
    }
    connectedBody_ = hit.body;
    return true;
}

// Tries to treat several steep contacts as one virtual ground. Two walls with normals (0.8, 0.6,
// 0) and (-0.8, 0.6, 0) sum to (0, 1.2, 0), which normalises to straight up and passes.
bool MovingSphere::CheckSteepContacts() {
    if (steepContactCount_ < 2) {
        return false;
    }
    // Normalised even if the test below fails, because Jump uses it as a direction.
    steepNormal_ = normalized(steepNormal_);
    // A crevice counts as ground by the plain ground limit, never the stairs one.
    if (glm::dot(upAxis_, steepNormal_) >= minGroundDotProduct_) {
        groundContactCount_ = 1;
        steepContactCount_ = 0;
        contactNormal_ = steepNormal_;
        return true;
    }
    return false;
}

// Derives the velocity of the body underneath by following the point of it where the sphere was
// one step ago. Using a local point includes the body's rotation, not just its travel. A point
// that moved 0.04 m in a 0.02 s step gives 2 m/s.
void MovingSphere::UpdateConnectionState(float dt) {
    engine::RigidBody& connected = *connectedBody_;
    const engine::Transform& frame = connected.transform();
    // The stored point belongs to the previous body, so on the first step with a new one there is
    // nothing to compare and the velocity stays zero.
    if (connectedBody_ == previousConnectedBody_) {
        const glm::vec3 movement = frame.transformPoint(connectionLocalPosition_) - connectionWorldPosition_;
        connectionVelocity_ = movement / dt;
    }
    // Recorded after the comparison above, which needs the old values. The local point is derived
    // from the new world point, so the two must be set in this order.
    connectionWorldPosition_ = body_->position();
    connectionLocalPosition_ = frame.inverseTransformPoint(connectionWorldPosition_);
}

void MovingSphere::AdjustVelocity(const glm::vec3& gravity, float dt) {
    float acceleration = 0.0f;
    float slope = 0.0f;
    if (OnGround()) {
        acceleration = maxAcceleration;
        // The cosine falls as the ground gets steeper, so "at most" here means "at least
        // minSlopeAngle steep".
        if (glm::dot(upAxis_, normalized(contactNormal_)) <= std::cos(minSlopeAngle * kRadiansPerDegree)) {
            const glm::vec3 downhill = ProjectDirectionOnPlane(normalized(gravity), contactNormal_);
            const glm::vec3 wish = ProjectDirectionOnPlane(desiredVelocity_, contactNormal_);
            // 1 when the wish points straight downhill, 0 across the slope; uphill is cut to 0, so
            // climbing never lowers the limit.
            slope = std::max(0.0f, glm::dot(downhill, wish));
        }
    } else {
        acceleration = OnSteep() ? maxSteepAcceleration : maxAirAcceleration;
    }
    // Blends the two limits: with the defaults, a slope factor of 0.5 gives 10 + (20 - 10) * 0.5 =
    // 15 m/s.
    const float speed = maxSpeed + (maxSlopeSpeed - maxSpeed) * slope;

    // Axes lying in the contact plane make the sphere follow a slope instead of pushing into it or
    // leaving it.
    const glm::vec3 xAxis = ProjectDirectionOnPlane(rightAxis_, contactNormal_);
    const glm::vec3 zAxis = ProjectDirectionOnPlane(forwardAxis_, contactNormal_);
    // Speeds are measured against the body underneath, so without input the sphere settles to that
    // body's velocity, not to a standstill in the world.
    const glm::vec3 relative = velocity_ - connectionVelocity_;
    const float currentX = glm::dot(relative, xAxis);
    const float currentZ = glm::dot(relative, zAxis);
    // Both axes share one limit, so a diagonal turn is no faster than a straight one.
    const glm::vec3 change = clampLength(
        glm::vec3(speed * desiredVelocity_.x - currentX, 0.0f, speed * desiredVelocity_.z - currentZ),
        acceleration * dt);
    // With acceleration 10 and a 0.02 s step, the velocity changes by at most about 0.2 m/s here.
    // The part along the contact normal is untouched, which leaves falling and jumping alone.
    velocity_ += xAxis * change.x + zAxis * change.z;
}

// Picks the surface to push off from, ground before steep before air, and adds only the speed
// still lacking. A refused jump returns before any state is changed.
void MovingSphere::Jump(const glm::vec3& gravity) {
    glm::vec3 base;
    if (OnGround()) {
        base = contactNormal_;
    } else if (OnSteep()) {
        base = steepNormal_;
        jumpPhase_ = 0; // a wall jump gives the air jumps back
    } else if (maxAirJumps > 0 && jumpPhase_ <= maxAirJumps) {
        if (jumpPhase_ == 0) {
            jumpPhase_ = 1; // falling off an edge uses up the ground jump
        }
        base = contactNormal_;
    } else {
        return;
    }
    justJumped = true;
    glm::vec3 direction = normalized(jumpDirection_ + base);
    // Starts the count that keeps SnapToGround from pulling the sphere straight back down.
    stepsSinceLastJump_ = 0;
    jumpPhase_ += 1;
    // Launch speed for a given height, v = sqrt(2gh): gravity 9.81 and height 2 give about 6.26
    // m/s.
    float jumpSpeed = std::sqrt(2.0f * glm::length(gravity) * jumpHeight);
    // Adding up again gives wall jumps height: a push along (1, 0, 0) becomes about (0.71, 0.71,
    // 0).
    direction = normalized(direction + upAxis_);
    // Speed already heading that way counts toward the jump, so jumps do not stack.
    const float aligned = glm::dot(velocity_, direction);
    // A launch speed of 6 with 2 already along the direction adds 4; the floor at 0 keeps a faster
    // sphere from being braked.
    if (aligned > 0.0f) {
        jumpSpeed = std::max(jumpSpeed - aligned, 0.0f);
    }
    velocity_ += direction * jumpSpeed;
}

void MovingSphere::ClearState() {
    // The copies outlive the reset: UpdateState reads this count one step later, and UpdateBall
    // reads the normals and connection velocity in the frames between steps.
    lastSteepContactCount_ = steepContactCount_;
    lastContactNormal_ = contactNormal_;
    lastSteepNormal_ = steepNormal_;
    lastConnectionVelocity_ = connectionVelocity_;
    groundContactCount_ = 0;
    steepContactCount_ = 0;
    contactNormal_ = glm::vec3(0.0f);
    steepNormal_ = glm::vec3(0.0f);
    connectionVelocity_ = glm::vec3(0.0f);
    // Must be copied before the handle is cleared, since UpdateConnectionState compares the two to
    // recognise the same body.
    previousConnectedBody_ = connectedBody_;
    connectedBody_ = nullptr;
    pushBackVelocity = glm::vec3(0.0f);
}

void MovingSphere::OnUpdate() {
    if (const engine::SceneObject* space = playerInputSpace.get()) {
        // Projecting removes the pitch of the input space, so a camera looking down still steers
        // at full length along the horizontal.
        rightAxis_ = ProjectDirectionOnPlane(space->transform().right(), upAxis_);
        forwardAxis_ = ProjectDirectionOnPlane(space->transform().forward(), upAxis_);
    } else {
        rightAxis_ = ProjectDirectionOnPlane(glm::vec3(1.0f, 0.0f, 0.0f), upAxis_);
        forwardAxis_ = ProjectDirectionOnPlane(glm::vec3(0.0f, 0.0f, 1.0f), upAxis_);
    }
    UpdateBall(runtime().time().deltaTime());
}

// Turns the visual ball by the distance covered in this frame. It changes only the ball's local
// rotation and has no effect on the physics.
void MovingSphere::UpdateBall(float dt) {
    engine::SceneObject* ballObject = ball.get();
    engine::RigidBody* body = body_.get();
    if (!ballObject || !body) {
        return;
    }
    glm::vec3 planeNormal = lastContactNormal_;
    float factor = 1.0f;
    if (!OnGround()) {
        if (OnSteep()) {
            planeNormal = lastSteepNormal_;
        } else {
            factor = ballAirRotation;
        }
    }
    // Motion shared with the body underneath is taken out, so a ball carried by a platform does
    // not roll.
    glm::vec3 movement = (body->velocity() - lastConnectionVelocity_) * dt;
    // Motion along the normal, such as falling, causes no rolling either.
    movement -= planeNormal * glm::dot(movement, planeNormal);
    const float distance = glm::length(movement);

    engine::Transform& ballTransform = ballObject->transform();
    glm::quat rotation = ballTransform.localRotation();
    engine::RigidBody* connected = connectedBody_.get();
    if (connected && connectedBody_ == previousConnectedBody_) {
        // Turn with what the sphere stands on first.
        rotation =
            engine::Rotation::fromEuler(connected->angularVelocity() * (dt * kDegreesPerRadian)) * rotation;
        // Under a millimetre the movement gives no reliable rolling axis, so only the turn of the
        // supporting body is applied.
        if (distance < 0.001f) {
            ballTransform.setLocalRotation(rotation);
            return;
        }
    } else if (distance < 0.001f) {
        return;
    }
    // Rolling happens about the axis across the movement: up (0, 1, 0) and movement along +Z give
    // an axis along +X.
    const glm::vec3 axis = normalized(glm::cross(planeNormal, movement));
    // Arc length over radius is the angle in radians: 0.1 m at radius 0.5 is 0.2 rad, about 11.5
    // degrees.
    const float angle = distance * factor * kDegreesPerRadian / ballRadius;
    rotation = engine::Rotation::fromEuler(axis * angle) * rotation;
    if (ballAlignSpeed > 0.0f) {
        rotation = AlignBallRotation(axis, rotation, distance);
    }
    ballTransform.setLocalRotation(rotation);
}

// Swings the ball's up axis toward the rolling axis, so that it comes to roll about its own up
// axis like a wheel.
glm::quat MovingSphere::AlignBallRotation(const glm::vec3& axis, const glm::quat& rotation,
                                          float distance) const {
    const glm::vec3 ballUp = ball->transform().up();
    // Rounding can push the dot product just past 1, where acos would return NaN.
    const float angle = std::acos(std::clamp(glm::dot(axis, ballUp), -1.0f, 1.0f)) * kDegreesPerRadian;
    // The limit grows with distance, not time: at 180 degrees per metre, 0.1 m allows 18 degrees,
    // and a resting ball does not swing.
    const float maxAngle = ballAlignSpeed * distance;
    const glm::quat aligned = engine::Rotation::fromTo(ballUp, axis) * rotation;
    // Returning here also covers an angle of 0, which the division below could not take.
    if (angle <= maxAngle) {
        return aligned;
    }
    // The fraction is below 1 here; glm's slerp takes the shorter arc and does not clamp.
    return glm::normalize(glm::slerp(rotation, aligned, maxAngle / angle));
}

ENGINE_DEFINE_TYPE(MovingSphere)

void MovingSphere::describe(engine::TypeBuilder<MovingSphere>& t) {
    using engine::FieldCheck;
    using engine::FieldLimits;
    t.requireComponent<engine::RigidBody>();
    t.field("playerInputSpace", &MovingSphere::playerInputSpace);
    t.field("ball", &MovingSphere::ball);
    t.field("maxSpeed", &MovingSphere::maxSpeed).attach(FieldCheck::range(0, 100));
    t.field("maxSlopeSpeed", &MovingSphere::maxSlopeSpeed).attach(FieldCheck::range(0, 100));
    t.field("maxAcceleration", &MovingSphere::maxAcceleration).attach(FieldCheck::range(0, 100));
    t.field("maxAirAcceleration", &MovingSphere::maxAirAcceleration).attach(FieldCheck::range(0, 100));
    t.field("maxSteepAcceleration", &MovingSphere::maxSteepAcceleration).attach(FieldCheck::range(0, 100));
    t.field("jumpHeight", &MovingSphere::jumpHeight).attach(FieldCheck::range(0, 10));
    t.field("maxAirJumps", &MovingSphere::maxAirJumps).attach(FieldCheck::range(0, 5));
    // Within 0 to 90 degrees the cosine falls steadily from 1 to 0, which the contact tests rely
    // on.
    t.field("maxGroundAngle", &MovingSphere::maxGroundAngle).attach(FieldCheck::range(0, 90));
    t.field("maxStairsAngle", &MovingSphere::maxStairsAngle).attach(FieldCheck::range(0, 90));
    t.field("minSlopeAngle", &MovingSphere::minSlopeAngle).attach(FieldCheck::range(0, 90));
    t.field("maxSnapSpeed", &MovingSphere::maxSnapSpeed).attach(FieldCheck::range(0, 100));
    t.field("probeDistance", &MovingSphere::probeDistance)
        .attach(FieldCheck::nonNegative(FieldLimits::length));
    t.field("probeMask", &MovingSphere::probeMask);
    t.field("stairsMask", &MovingSphere::stairsMask);
    // The lower limit stays above 0 because UpdateBall divides by the radius.
    t.field("ballRadius", &MovingSphere::ballRadius).attach(FieldCheck::range(0.1, FieldLimits::length));
    t.field("ballAlignSpeed", &MovingSphere::ballAlignSpeed)
        .attach(FieldCheck::nonNegative(FieldLimits::speed));
    t.field("ballAirRotation", &MovingSphere::ballAirRotation)
        .attach(FieldCheck::nonNegative(FieldLimits::speed));
    t.field("bulletPushBackForce", &MovingSphere::bulletPushBackForce);
    // Run-time state: scripts and other components read it, data does not set it.
    t.property("State", &MovingSphere::State);
    t.property("Velocity", &MovingSphere::Velocity);
    t.property("ContactPoint", &MovingSphere::ContactPoint);
    t.property("ContactNormal", &MovingSphere::ContactNormal);
    t.property("TouchSteep", &MovingSphere::TouchSteep);
    t.field("justJumped", &MovingSphere::justJumped, 0);
    t.field("pushBackVelocity", &MovingSphere::pushBackVelocity, 0);
    t.operation("Stop", &MovingSphere::Stop);
    t.operation("PreventSnapToGround", &MovingSphere::PreventSnapToGround);
    t.operation("SetDesiredVelocity", &MovingSphere::SetDesiredVelocity, {"value"});
    t.operation("DoJump", &MovingSphere::DoJump, {"direction"});
}

} // namespace Gameplay
