#include "engine/render/FollowCamera.h"

#include <cmath>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Rotation.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

namespace {

// Turns the rotation of the target's yaw (its forward laid flat), or none when it looks straight up or
// down.
glm::quat yawOf(const Transform& target) {
    glm::vec3 forward = target.forward();
    forward.y = 0.0f;
    if (glm::dot(forward, forward) < 1e-8f) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return Rotation::lookRotation(glm::normalize(forward));
}

// One frame of a critically damped spring whose goal moves evenly from `fromGoal` to `toGoal` during the
// frame, solved exactly rather than stepped: a target moving at a steady speed gives the same path at
// any frame rate. `smoothTime` is roughly the time to catch up; the spring's frequency is 2 / smoothTime.
glm::vec3 criticallyDamped(const glm::vec3& current, const glm::vec3& fromGoal, const glm::vec3& toGoal,
                           glm::vec3& velocity, float smoothTime, float dt) {
    const float omega = 2.0f / smoothTime;
    const glm::vec3 goalSpeed = (toGoal - fromGoal) / dt;
    // Relative to where the spring would trail a goal moving at that speed forever.
    const glm::vec3 trail = 2.0f * goalSpeed / omega;
    const glm::vec3 z = current - fromGoal + trail;
    const glm::vec3 dz = velocity - goalSpeed;
    const glm::vec3 drift = dz + omega * z;
    const float decay = std::exp(-omega * dt);
    velocity = (dz - omega * drift * dt) * decay + goalSpeed;
    return toGoal - trail + (z + drift * dt) * decay;
}

} // namespace

ENGINE_DEFINE_TYPE(FollowCamera)

void FollowCamera::describe(TypeBuilder<FollowCamera>& t) {
    t.field("target", &FollowCamera::target)
        .field("offset", &FollowCamera::offset)
        .attach(FieldCheck::range(-FieldLimits::length, FieldLimits::length))
        .field("lookAtOffset", &FollowCamera::lookAtOffset)
        .attach(FieldCheck::range(-FieldLimits::length, FieldLimits::length))
        .field("positionDamping", &FollowCamera::positionDamping)
        .attach(FieldCheck::nonNegative(FieldLimits::duration))
        .field("rotationDamping", &FollowCamera::rotationDamping)
        .attach(FieldCheck::nonNegative(FieldLimits::duration))
        .field("lookAhead", &FollowCamera::lookAhead)
        .attach(FieldCheck::nonNegative(FieldLimits::duration))
        .field("followYaw", &FollowCamera::followYaw);
}

glm::vec3 FollowCamera::goalFor(const Transform& followed, const glm::vec3& followedVelocity) const {
    const glm::vec3 turned = followYaw ? yawOf(followed) * offset : offset;
    return followed.position() + turned + followedVelocity * lookAhead;
}

glm::quat FollowCamera::lookFrom(const glm::vec3& position, const Transform& followed) const {
    const glm::vec3 towards = followed.position() + lookAtOffset - position;
    if (glm::dot(towards, towards) < 1e-10f) {
        return transform().rotation();
    }
    return Rotation::lookRotation(towards);
}

void FollowCamera::snap() {
    SceneObject* t = target.get();
    if (!t) {
        return;
    }
    const Transform& tt = t->transform();
    const glm::vec3 position = goalFor(tt, glm::vec3(0.0f));
    transform().setPositionAndRotation(position, lookFrom(position, tt));
    velocity_ = glm::vec3(0.0f);
    targetVelocity_ = glm::vec3(0.0f);
    lastTarget_ = tt.position();
    lastGoal_ = position;
    started_ = true;
}

void FollowCamera::OnStart() {
    snap();
}

void FollowCamera::OnLateUpdate() {
    SceneObject* t = target.get();
    if (!t) {
        return; // nothing to follow: the camera stays where it is
    }
    if (!started_) {
        snap();
        return;
    }
    const Transform& tt = t->transform();
    const float dt = runtime().time().deltaTime();
    if (dt <= 0.0f) {
        return; // paused: nothing moved, and no velocity can be read from no time
    }
    targetVelocity_ = (tt.position() - lastTarget_) / dt;
    lastTarget_ = tt.position();

    const glm::vec3 goal = goalFor(tt, targetVelocity_);
    const glm::vec3 position = positionDamping > 0.0f ? criticallyDamped(transform().position(), lastGoal_,
                                                                         goal, velocity_, positionDamping, dt)
                                                      : goal;
    lastGoal_ = goal;
    const glm::quat look = lookFrom(position, tt);
    // Exponential approach: the same share of the remaining turn per second at any frame rate.
    const glm::quat rotation =
        rotationDamping > 0.0f
            ? Rotation::slerp(transform().rotation(), look, 1.0f - std::exp(-dt / rotationDamping))
            : look;
    transform().setPositionAndRotation(position, rotation);
}

} // namespace engine
