/*
 * Holds an object in place relative to another by storing its pose in the other's space and
 * rebuilding the world pose every update. SetParent records the position and two axes, and
 * OnUpdate carries them back through the parent's current transform. Creation also goes through
 * SetParent, so a parent wired in data gets the same setup as one given later.
 */
#include "game/Gameplay/Props/MultiParent.h"

#include "engine/core/objects/Rotation.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Gameplay {

ENGINE_DEFINE_TYPE(MultiParent)

void MultiParent::describe(engine::TypeBuilder<MultiParent>& t) {
    t.field("rotationWeight", &MultiParent::rotationWeight)
        .attach(engine::FieldCheck::range(0.0, 1.0))
        .field("parent", &MultiParent::parent)
        .field("pos", &MultiParent::pos, engine::FieldFlag::Private | engine::FieldFlag::ReadOnly)
        .field("fw", &MultiParent::fw, engine::FieldFlag::Private | engine::FieldFlag::ReadOnly)
        .field("up", &MultiParent::up, engine::FieldFlag::Private | engine::FieldFlag::ReadOnly)
        .field("originRot", &MultiParent::originRot, engine::FieldFlag::Private | engine::FieldFlag::ReadOnly)
        .operation("SetParent", &MultiParent::SetParent, {"_parent"});
}

void MultiParent::OnCreate() {
    originRot = transform().rotation();
    SetParent(parent.get());
}

// Setting the same parent again records the offset afresh from the current pose. originRot is not
// touched, so the blend still starts from the rotation at creation.
void MultiParent::SetParent(engine::SceneObject* _parent) {
    parent = _parent;
    if (!_parent) {
        return;
    }
    const engine::Transform& frame = _parent->transform();
    const engine::Transform& own = transform();
    pos = frame.inverseTransformPoint(own.position());
    fw = frame.inverseTransformDirection(own.forward());
    up = frame.inverseTransformDirection(own.up());
}

void MultiParent::OnUpdate() {
    const engine::SceneObject* followed = parent.get();
    if (!followed) {
        return;
    }
    const engine::Transform& frame = followed->transform();
    engine::Transform& own = transform();
    own.setPosition(frame.transformPoint(pos));
    // At weight 0 the rotation is not written, which leaves it free for other code to turn.
    if (rotationWeight > 0.0f) {
        const glm::quat turned =
            engine::Rotation::lookRotation(frame.transformDirection(fw), frame.transformDirection(up));
        // Blending from the fixed originRot, not the current rotation, keeps the turn from
        // building up frame after frame.
        own.setRotation(engine::Rotation::nlerp(originRot, turned, rotationWeight));
    }
}

} // namespace Gameplay
