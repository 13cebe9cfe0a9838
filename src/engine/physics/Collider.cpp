/*
 * Holds the settings shared by all collision shapes and links the component to the simulated world
 * while it is enabled. OnEnable finds the PhysicsWorld system and registers the collider, and
 * OnDisable undoes that. In between, setters that affect the shape notify the world through
 * shapeChanged(), and the bounds queries read the world's record by slot. Without a world,
 * settings are simply stored.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_DEFINE_TYPE(Collider)

void Collider::describe(TypeBuilder<Collider>& t) {
    t.property("trigger", &Collider::trigger, &Collider::setTrigger, FieldFlag::Setting);
    t.property("material", &Collider::material, &Collider::setMaterial, FieldFlag::Setting);
    t.property("center", &Collider::center, &Collider::assignCenter, FieldFlag::Setting)
        .attach(FieldCheck::range(-FieldLimits::length, FieldLimits::length));
}

bool Collider::trigger() const {
    return trigger_;
}

void Collider::setTrigger(bool trigger) {
    if (trigger != trigger_) {
        trigger_ = trigger;
        shapeChanged();
    }
}

PhysicsMaterial* Collider::material() const {
    return material_;
}

void Collider::setMaterial(PhysicsMaterial* material) {
    material_ = material;
}

glm::vec3 Collider::center() const {
    return center_;
}

bool Collider::assignCenter(const glm::vec3& local) {
    // Checked before storing, so a NaN or infinite component keeps the previous centre and causes
    // no rebuild.
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z)) {
        refuse("a non-finite center");
        return false;
    }
    center_ = local;
    shapeChanged();
    return true;
}

void Collider::setCenter(const glm::vec3& local) {
    assignCenter(local);
}

RigidBody* Collider::attachedBody() const {
    return world_ ? world_->internals().bodyOf(*this) : nullptr;
}

// Does nothing while disabled or when the runtime has no physics world; the stored settings are
// then read once the collider is added.
void Collider::shapeChanged() {
    if (world_) {
        world_->internals().colliderChanged(*this);
    }
}

void Collider::refuse(const std::string& what) const {
    Log::warning("Physics: refused " + what + " on '" + sceneObject().name() + "'");
}

FieldCheck Collider::sizeRule() {
    return FieldCheck::positive(FieldLimits::length);
}

// The same rule object decides and supplies the wording of the log, so the message matches the
// check. A radius of 0 is logged as "a capsule radius of 0.000000".
bool Collider::acceptsSize(float metres, const char* what) const {
    const FieldCheck rule = sizeRule();
    if (rule.admits(metres)) {
        return true;
    }
    refuse(std::string("a ") + what + " of " + std::to_string(metres) + " (it " + rule.rule() + ")");
    return false;
}

bool Collider::boundsActive() const {
    // The slot test must come first: world_ may be null when the slot is -1.
    return slot_ >= 0 && !world_->internals().collider(slot_).leftOut;
}

Bounds Collider::worldBounds() const {
    const glm::vec3 origin = transform().position();
    if (slot_ < 0) {
        return Bounds(origin, glm::vec3(0.0f));
    }
    const BulletWorld& world = world_->internals();
    const ColliderRecord& rec = world.collider(slot_);
    btTransform at;
    // A collider can own a slot and still have no built or placed shape; it then gets a zero-size
    // box at its object's position.
    if (!rec.shape || !world.shapeTransform(slot_, at)) {
        return Bounds(origin, glm::vec3(0.0f));
    }
    btVector3 low, high;
    rec.shape.shape->getAabb(at, low, high);
    return Bounds::fromMinMax(toGlm(low), toGlm(high));
}

void Collider::OnEnable() {
    world_ = runtime().findSystem<PhysicsWorld>();
    if (world_) {
        world_->internals().addCollider(*this);
    }
}

void Collider::OnDisable() {
    if (world_) {
        // Removal needs world_, so the pointer is cleared only afterwards.
        world_->internals().removeCollider(*this);
    }
    world_ = nullptr;
}

} // namespace engine
