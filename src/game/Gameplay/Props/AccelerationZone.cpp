/*
 * Turns trigger notifications into velocity changes on the collider's attached body. Entry and
 * stay run the same routine, which reads the velocity in the zone's axes, raises its y part and
 * writes the whole vector back in world axes. Nothing is stored between steps: the body's own
 * velocity carries the progress.
 */
#include "game/Gameplay/Props/AccelerationZone.h"

#include <algorithm>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/Gameplay/MovingSphere.h"

namespace Gameplay {

ENGINE_DEFINE_TYPE(AccelerationZone)

void AccelerationZone::describe(engine::TypeBuilder<AccelerationZone>& t) {
    t.field("acceleration", &AccelerationZone::acceleration)
        .attach(engine::FieldCheck::nonNegative(engine::FieldLimits::acceleration))
        .field("speed", &AccelerationZone::speed)
        .attach(engine::FieldCheck::nonNegative(engine::FieldLimits::speed));
}

void AccelerationZone::OnTriggerBegin(engine::Collider& other) {
    Accelerate(other);
}

void AccelerationZone::OnTriggerStay(engine::Collider& other) {
    Accelerate(other);
}

void AccelerationZone::Accelerate(engine::Collider& other) {
    engine::RigidBody* body = other.attachedBody();
    if (!body) {
        return;
    }
    const engine::Transform& zone = transform();
    glm::vec3 local = zone.inverseTransformDirection(body->velocity());
    // Keeps the assignments below from slowing a body: a local y of 12 against a speed of 10 is
    // left alone.
    if (local.y >= speed) {
        return;
    }
    // Sideways parts stay as they are. With acceleration 10 and a 0.02 s step, y gains 0.2, so 9.9
    // ends at 10, not 10.1.
    if (acceleration > 0.0f) {
        const float step = acceleration * runtime().time().fixedDeltaTime();
        local.y = std::min(local.y + step, speed);
    } else {
        local.y = speed;
    }
    body->setVelocity(zone.transformDirection(local));
    if (MovingSphere* sphere = body->getComponent<MovingSphere>()) {
        sphere->PreventSnapToGround();
    }
}

} // namespace Gameplay
