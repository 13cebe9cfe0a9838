/*
 * Ties a joint component to the physics world for as long as it is enabled. OnEnable finds the
 * world and adds the joint, the setters report changes through changed(), and OnDisable removes
 * it. While disabled, settings are only stored, to be read once the joint is added again.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

ENGINE_DEFINE_TYPE(Joint)

void Joint::describe(TypeBuilder<Joint>& t) {
    // A joint holds its own object's body to another (or to the world).
    t.requireComponent<RigidBody>();
    t.property("connectedBody", &Joint::connectedBody, &Joint::setConnectedBody, FieldFlag::Setting);
    t.property("anchor", &Joint::anchor, &Joint::assignAnchor, FieldFlag::Setting)
        .attach(FieldCheck::range(-FieldLimits::length, FieldLimits::length));
}

void Joint::setConnectedBody(RigidBody* body) {
    connected_ = Handle<RigidBody>(body);
    changed();
}

bool Joint::assignAnchor(const glm::vec3& local) {
    // Checked per component, so one NaN or infinity refuses the whole anchor and the old one
    // stays.
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z)) {
        Log::warning("Physics: refused a non-finite joint anchor on '" + sceneObject().name() + "'");
        return false;
    }
    anchor_ = local;
    changed();
    return true;
}

void Joint::setAnchor(const glm::vec3& local) {
    assignAnchor(local);
}

bool Joint::holding() const {
    return world_ && world_->internals().jointHolds(*this);
}

void Joint::changed() {
    if (world_) {
        world_->internals().jointChanged(*this);
    }
}

void Joint::OnEnable() {
    world_ = runtime().findSystem<PhysicsWorld>();
    // Without a physics system the joint stays idle, and changed() and holding() cope with the
    // null.
    if (world_) {
        world_->internals().addJoint(*this);
    }
}

void Joint::OnDisable() {
    if (world_) {
        world_->internals().removeJoint(*this);
    }
    // Cleared after removal, so that later setters do not report a joint the world has dropped.
    world_ = nullptr;
}

} // namespace engine
