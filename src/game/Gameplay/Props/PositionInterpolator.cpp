/*
 * Places a body on a line for a given fraction and keeps no progress of its own, so the caller
 * decides the pace. The ends are resolved anew on each call, which lets the path follow a moving
 * frame.
 */
#include "game/Gameplay/Props/PositionInterpolator.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/RigidBody.h"

namespace Gameplay {

ENGINE_DEFINE_TYPE(PositionInterpolator)

void PositionInterpolator::describe(engine::TypeBuilder<PositionInterpolator>& t) {
    t.field("body", &PositionInterpolator::body)
        .field("from", &PositionInterpolator::from)
        .field("to", &PositionInterpolator::to)
        .field("relativeTo", &PositionInterpolator::relativeTo)
        .operation("Interpolate", &PositionInterpolator::Interpolate, {"t"});
}

void PositionInterpolator::Interpolate(float t) {
    engine::RigidBody* target = body.get();
    if (!target) {
        return;
    }
    // Works on copies: writing the converted ends back to the fields would apply the frame again
    // at the next call.
    glm::vec3 start = from;
    glm::vec3 end = to;
    if (const engine::SceneObject* frame = relativeTo.get()) {
        start = frame->transform().transformPoint(start);
        end = frame->transform().transformPoint(end);
    }
    // A kinematic body follows its transform at the next step, pushing what it meets on the way.
    target->transform().setPosition(start + (end - start) * t);
}

} // namespace Gameplay
