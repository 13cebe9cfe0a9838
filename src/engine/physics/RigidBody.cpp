/*
 * Keeps a body's settings and velocities in its own fields and passes them to a Bullet body while
 * the component is enabled. A changed setting is stored and then announced through rebuild(),
 * whereas a velocity is written both to its field and straight to the Bullet body. The state
 * getters prefer the Bullet body and fall back to the fields or the transform. OnEnable sets
 * world_ and OnDisable clears it, so code here tests it before reaching the simulation. Pushes
 * become velocity terms that the world receives.
 */
#include "engine/physics/RigidBody.h"
#include "engine/core/reflection/FieldCheck.h"

#include <cmath>
#include <string>

#include "engine/core/base/Finite.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// The rules the table states, which the setters hold code to as well: an inertia or a damping past them
// overflows the solver's arithmetic.
FieldCheck massRule() {
    return FieldCheck::positive(FieldLimits::mass);
}

FieldCheck dampingRule() {
    return FieldCheck::nonNegative(FieldLimits::factor);
}

} // namespace

ENGINE_DEFINE_TYPE(RigidBody)

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
    // The table binds the assign functions, whose bool result reports a refusal; the public
    // setters call the same functions and drop that result, so data and code pass through one
    // check.
    t.property("mass", &RigidBody::mass, &RigidBody::assignMass, FieldFlag::Setting).attach(massRule());
    t.property("linearDamping", &RigidBody::linearDamping, &RigidBody::assignLinearDamping,
               FieldFlag::Setting)
        .attach(dampingRule());
    t.property("angularDamping", &RigidBody::angularDamping, &RigidBody::assignAngularDamping,
               FieldFlag::Setting)
        .attach(dampingRule());
    t.property("kinematic", &RigidBody::kinematic, &RigidBody::setKinematic, FieldFlag::Setting);
    t.property("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity, FieldFlag::Setting);
    t.property("locks", &RigidBody::locks, &RigidBody::setLocks, FieldFlag::Setting);
    t.property("centerOfMass", &RigidBody::centerOfMass, &RigidBody::assignCenterOfMass, FieldFlag::Setting)
        .attach(FieldCheck::range(-FieldLimits::length, FieldLimits::length));
    t.property("interpolate", &RigidBody::interpolate, &RigidBody::setInterpolate, FieldFlag::Setting);
    t.property("velocity", &RigidBody::velocity);
    t.property("angularVelocity", &RigidBody::angularVelocity);
    t.property("sleeping", &RigidBody::sleeping);
}

// ---- settings ----

float RigidBody::mass() const {
    return mass_;
}

bool RigidBody::assignMass(float kilograms) {
    // The check comes before the store, so a refused mass leaves the old one in place and causes
    // no rebuild.
    if (!accepts(massRule(), kilograms, "mass")) {
        return false;
    }
    mass_ = kilograms;
    rebuild();
    return true;
}

void RigidBody::setMass(float kilograms) {
    assignMass(kilograms);
}

float RigidBody::linearDamping() const {
    return linearDamping_;
}

bool RigidBody::assignLinearDamping(float perSecond) {
    if (!accepts(dampingRule(), perSecond, "linear damping")) {
        return false;
    }
    linearDamping_ = perSecond;
    rebuild();
    return true;
}

void RigidBody::setLinearDamping(float perSecond) {
    assignLinearDamping(perSecond);
}

float RigidBody::angularDamping() const {
    return angularDamping_;
}

bool RigidBody::assignAngularDamping(float perSecond) {
    if (!accepts(dampingRule(), perSecond, "angular damping")) {
        return false;
    }
    angularDamping_ = perSecond;
    rebuild();
    return true;
}

void RigidBody::setAngularDamping(float perSecond) {
    assignAngularDamping(perSecond);
}

bool RigidBody::kinematic() const {
    return kinematic_;
}

void RigidBody::setKinematic(bool kinematic) {
    // Setting the current mode again must return here, or it would stop a moving body.
    if (kinematic == kinematic_) {
        return;
    }
    kinematic_ = kinematic;
    // A kinematic body's velocity is the simulation's reading of how its transform moved; it is not the
    // dynamic body's to keep. Cleared now, so a velocity code sets after the switch still counts.
    velocity_ = glm::vec3(0.0f);
    angularVelocity_ = glm::vec3(0.0f);
    // velocity() and angularVelocity() read the Bullet body when there is one, so clearing the
    // fields alone would leave the old speeds visible.
    if (btRigidBody* b = world_ ? world_->internals().simulated(*this) : nullptr) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
    }
    rebuild();
}

bool RigidBody::useGravity() const {
    return useGravity_;
}

void RigidBody::setUseGravity(bool useGravity) {
    if (useGravity != useGravity_) {
        useGravity_ = useGravity;
        rebuild();
    }
}

AxisLocks RigidBody::locks() const {
    return locks_;
}

void RigidBody::setLocks(AxisLocks locks) {
    if (locks != locks_) {
        locks_ = locks;
        rebuild();
    }
}

glm::vec3 RigidBody::centerOfMass() const {
    return centerOfMass_;
}

bool RigidBody::assignCenterOfMass(const glm::vec3& local) {
    if (!isFinite(local)) {
        Log::warning("Physics: refused a non-finite centre of mass on '" + sceneObject().name() + "'");
        return false;
    }
    centerOfMass_ = local;
    rebuild();
    return true;
}

// Logs at each refusal, unlike finiteOrRefused, which goes quiet after its first.
bool RigidBody::accepts(const FieldCheck& rule, float value, const char* what) const {
    if (rule.admits(value)) {
        return true;
    }
    Log::warning(std::string("Physics: refused the ") + what + " " + std::to_string(value) + " on '" +
                 sceneObject().name() + "' (it " + rule.rule() + ")");
    return false;
}

void RigidBody::setCenterOfMass(const glm::vec3& local) {
    assignCenterOfMass(local);
}

void RigidBody::rebuild() {
    // Without a world there is nothing to rebuild, and the new value simply stays in its field.
    if (world_) {
        world_->internals().bodySettingsChanged(*this);
    }
}

// ---- state ----

bool RigidBody::finiteOrRefused(const glm::vec3& value, const char* what) {
    if (isFinite(value)) {
        return true;
    }
    // One flag serves velocities, pushes, torques and explosions alike, so a refused velocity also
    // silences the message for a later refused push. The value is still refused each time.
    if (!refusedNonFinite_) {
        refusedNonFinite_ = true;
        Log::warning(std::string("Physics: refused a non-finite ") + what + " on '" + sceneObject().name() +
                     "'");
    }
    return false;
}

glm::vec3 RigidBody::velocity() const {
    if (const btRigidBody* b = world_ ? world_->internals().simulated(*this) : nullptr) {
        return toGlm(b->getLinearVelocity());
    }
    return velocity_;
}

void RigidBody::setVelocity(const glm::vec3& worldMetresPerSecond) {
    if (!finiteOrRefused(worldMetresPerSecond, "velocity")) {
        return;
    }
    // Stored even when there is no Bullet body, so a velocity set on a disabled body is not lost.
    velocity_ = worldMetresPerSecond;
    if (btRigidBody* b = world_ ? world_->internals().simulated(*this) : nullptr) {
        // The linear factor scales each axis, and a factor of 0 drops it: (2, 5, 0) with factor
        // (1, 0, 1) becomes (2, 0, 0).
        b->setLinearVelocity(toBullet(worldMetresPerSecond) * b->getLinearFactor());
        // Bullet does not move a sleeping body, so without waking it the new velocity would have
        // no effect.
        b->activate(true);
    }
}

glm::vec3 RigidBody::angularVelocity() const {
    if (const btRigidBody* b = world_ ? world_->internals().simulated(*this) : nullptr) {
        return toGlm(b->getAngularVelocity());
    }
    return angularVelocity_;
}

void RigidBody::setAngularVelocity(const glm::vec3& worldRadiansPerSecond) {
    if (!finiteOrRefused(worldRadiansPerSecond, "angular velocity")) {
        return;
    }
    angularVelocity_ = worldRadiansPerSecond;
    if (btRigidBody* b = world_ ? world_->internals().simulated(*this) : nullptr) {
        b->setAngularVelocity(toBullet(worldRadiansPerSecond) * b->getAngularFactor());
        b->activate(true);
    }
}

glm::vec3 RigidBody::pointVelocity(const glm::vec3& worldPoint) const {
    if (const btRigidBody* b = world_ ? world_->internals().simulated(*this) : nullptr) {
        // Despite its name, this Bullet call takes the offset from the centre of mass in world
        // axes, so the point is not rotated into body space.
        return toGlm(b->getVelocityInLocalPoint(toBullet(worldPoint) - b->getCenterOfMassPosition()));
    }
    // The same sum from the stored fields: at rest with angular velocity (0, 2, 0), a point 1 m
    // along X from the centre of mass moves at (0, 0, -2).
    const glm::vec3 com = transform().position() + transform().rotation() * centerOfMass_;
    return velocity_ + glm::cross(angularVelocity_, worldPoint - com);
}

// Before its first step (or while it takes no part) a body is where its transform is.
glm::vec3 RigidBody::position() const {
    if (const btRigidBody* b = world_ ? world_->internals().simulatedInWorld(*this) : nullptr) {
        const btTransform& t = b->getWorldTransform();
        // Bullet's origin is the centre of mass, so the rotated offset is taken off to reach the
        // object's origin. With offset (0, 1, 0), a quarter turn about Z and a Bullet origin of
        // (0, 5, 0), the offset turns to (-1, 0, 0) and the result is (1, 5, 0).
        return toGlm(t.getOrigin()) - toGlm(t.getRotation()) * centerOfMass_;
    }
    return transform().position();
}

glm::quat RigidBody::rotation() const {
    if (const btRigidBody* b = world_ ? world_->internals().simulatedInWorld(*this) : nullptr) {
        return toGlm(b->getWorldTransform().getRotation());
    }
    return transform().rotation();
}

bool RigidBody::sleeping() const {
    const btRigidBody* b = world_ ? world_->internals().simulated(*this) : nullptr;
    // A body that Bullet only marks as ready to sleep does not count as sleeping yet.
    return b && !kinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::wakeUp() {
    if (btRigidBody* b = world_ ? world_->internals().simulated(*this) : nullptr) {
        b->activate(true);
    }
}

void RigidBody::sleep() {
    btRigidBody* b = world_ ? world_->internals().simulated(*this) : nullptr;
    if (!b || kinematic_) {
        return;
    }
    // The speeds are cleared first, or the body would report motion while asleep and carry on with
    // it when woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

// ---- pushes ----

void RigidBody::push(const glm::vec3& world, PushMode mode) {
    // The finite check stands first so that a bad value is logged even when the body is kinematic
    // or disabled. A push made without a world is dropped, not kept for later.
    if (!finiteOrRefused(world, "push") || kinematic_ || !world_) {
        return;
    }
    const float dt = runtime().time().fixedDeltaTime();
    // perMass holds the part still to be divided by the mass, and direct the part that is already
    // a velocity change. With dt 0.02, a 10 N force gives perMass 0.2, which is 0.1 m/s for a 2 kg
    // body; an impulse of 10 gives 5 m/s.
    glm::vec3 perMass(0.0f), direct(0.0f);
    switch (mode) {
    case PushMode::Force:
        perMass = world * dt;
        break;
    case PushMode::Acceleration:
        direct = world * dt;
        break;
    case PushMode::Impulse:
        perMass = world;
        break;
    case PushMode::VelocityChange:
        direct = world;
        break;
    }
    world_->internals().push(*this, perMass, direct, glm::vec3(0.0f), glm::vec3(0.0f));
}

void RigidBody::pushTorque(const glm::vec3& world, PushMode mode) {
    if (!finiteOrRefused(world, "torque") || kinematic_ || !world_) {
        return;
    }
    const float dt = runtime().time().fixedDeltaTime();
    // The same split as in push(), with inertia in the place of mass: an acceleration of 50 rad/s²
    // at dt 0.02 becomes a direct change of 1 rad/s.
    glm::vec3 perInertia(0.0f), direct(0.0f);
    switch (mode) {
    case PushMode::Force:
        perInertia = world * dt;
        break;
    case PushMode::Acceleration:
        direct = world * dt;
        break;
    case PushMode::Impulse:
        perInertia = world;
        break;
    case PushMode::VelocityChange:
        direct = world;
        break;
    }
    world_->internals().push(*this, glm::vec3(0.0f), glm::vec3(0.0f), perInertia, direct);
}

void RigidBody::pushExplosion(float force, const glm::vec3& centre, float radius) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !finiteOrRefused(centre, "explosion centre")) {
        // The NaN vector is there only to reach the once-per-body log when force or radius is at
        // fault. If the centre was, it has been logged already and the flag keeps this call
        // silent.
        finiteOrRefused(glm::vec3(NAN), "explosion");
        return;
    }
    // Stops a zero or negative radius before the falloff divides by it.
    if (!(radius > 0.0f) || kinematic_ || !world_) {
        return;
    }
    // Linear falloff from the full force at the centre to nothing at the radius, measured to the
    // centre of mass; a body exactly at the centre is pushed straight up.
    const glm::vec3 com = position() + rotation() * centerOfMass_;
    const glm::vec3 away = com - centre;
    const float distance = glm::length(away);
    if (distance >= radius) {
        return;
    }
    // Normalising a zero vector would divide by zero and give NaN, hence the fixed upward
    // direction.
    const glm::vec3 direction = distance > 0.0f ? away / distance : glm::vec3(0.0f, 1.0f, 0.0f);
    // A force of 100 N with radius 4 m and distance 1 m pushes with 100 × (1 - 0.25) = 75 N. It
    // goes through push(), so it adds no spin.
    push(direction * (force * (1.0f - distance / radius)), PushMode::Force);
}

// ---- taking part ----

void RigidBody::OnEnable() {
    // A runtime without a physics system gives null here, and the component then works from its
    // fields and transform alone.
    world_ = runtime().findSystem<PhysicsWorld>();
    if (world_) {
        world_->internals().addBody(*this);
    }
}

void RigidBody::OnDisable() {
    if (world_) {
        world_->internals().removeBody(*this);
    }
    // Cleared only after removeBody has been called through it; from here on the getters use the
    // fields and the transform.
    world_ = nullptr;
}

} // namespace engine
