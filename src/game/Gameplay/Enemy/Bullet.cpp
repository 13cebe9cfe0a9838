#include "game/Gameplay/Enemy/Bullet.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PushMode.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TrailRenderer.h"
#include "game/EaseTween/Ease.h"
#include "game/Gameplay/Agent/AgentController.h"

namespace Gameplay {

namespace {
// The speed factor a bullet settles toward after the burst it leaves the barrel with.
constexpr float kCruiseFactor = 0.7f;
// A body a bullet strikes is pushed by this many times the impulse of the contact, against it.
constexpr float kKnockFactor = -15.0f;

glm::vec3 unitOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0.0f);
}
} // namespace

ENGINE_DEFINE_TYPE(Bullet)

void Bullet::describe(engine::TypeBuilder<Bullet>& t) {
    t.field("damage", &Bullet::damage).field("Lifetime", &Bullet::Lifetime).field("speed", &Bullet::speed);
    // Read-only, for scripts and the state hash.
    t.property("timeLeft", &Bullet::timeLeft);
    t.property("extraVel", &Bullet::extraVel);
    t.requireComponent<engine::RigidBody>();
    t.requireComponent<engine::Collider>();
}

void Bullet::OnStart() {
    body_ = getComponent<engine::RigidBody>();
    trail_ = sceneObject().getComponentInChildren<engine::TrailRenderer>(true);
    timeLeft_ = Lifetime;
    // Kept from here on, so a later turn of the body does not bend the flight.
    dir_ = transform().forward();
}

void Bullet::OnUpdate() {
    timeLeft_ -= runtime().time().deltaTime();
    if (timeLeft_ <= 0.0f) {
        runtime().destroy(&sceneObject());
    }
}

void Bullet::OnPhysicsStep() {
    engine::RigidBody* body = body_.get();
    if (spent() || timeLeft_ <= 0.0f || !body) {
        return;
    }
    flightVelocity_ = dir_ * speed * extraVel_;
    body->setVelocity(flightVelocity_);
    extraVel_ =
        glm::mix(extraVel_, kCruiseFactor, EaseTween::Ease::Cubic::Out(runtime().time().fixedDeltaTime()));
}

void Bullet::OnContactBegin(const engine::Contact& contact) {
    AgentController* agent =
        contact.object ? contact.object->getComponentInParent<AgentController>(true) : nullptr;
    if (agent && !spent() && !agent->isDead()) {
        // The agent is knocked back against the velocity it is handed: the agent's velocity relative to
        // the bullet as it came in. The contact's own relative velocity is measured after the step has
        // solved the impact (the bullet already stopped or bounced), so its direction says little; the
        // bullet's velocity going in is the one it was driven at this step.
        const glm::vec3 other = contact.body ? contact.body->velocity() : glm::vec3(0.0f);
        agent->Hit(damage, this, unitOrZero(other - flightVelocity_));
        deactivate();
        return;
    }
    engine::RigidBody* struck = contact.body;
    if (!struck && contact.object) {
        struck = contact.object->getComponent<engine::RigidBody>();
    }
    if (struck) {
        struck->push(kKnockFactor * contact.impulse, engine::PushMode::Force);
        deactivate();
    }
}

void Bullet::deactivate() {
    damage = 0.0f;
    if (engine::TrailRenderer* trail = trail_.get()) {
        trail->sceneObject().setActive(false);
    }
}

} // namespace Gameplay
