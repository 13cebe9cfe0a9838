#pragma once

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace engine {
class RigidBody;
class TrailRenderer;
} // namespace engine

namespace Gameplay {

// A gun's bullet: a rigid body with a collider, flying along the forward axis it starts with. While live
// its physics steps set its velocity to `speed` × a factor that starts at 1.3 and eases toward 0.7; its
// first contact with the agent hurts the agent, with any other body pushes that body, and either spends
// it (no damage, no more driving, its trail switched off). Static scenery leaves it live. It is
// destroyed `Lifetime` seconds after it starts, live or spent.
class Bullet : public engine::Component {
    ENGINE_TYPE(Bullet, engine::Component)

public:
    // ---- settings ----
    float damage = 1.0f;   // 0 or less: spent
    float Lifetime = 2.0f; // seconds
    float speed = 0.0f;    // m/s, set by the gun that fires it

    bool spent() const { return damage <= 0.0f; }
    float extraVel() const { return extraVel_; }
    float timeLeft() const { return timeLeft_; }
    const glm::vec3& dir() const { return dir_; }

    // Spends the bullet: no more damage, no more driving, trail off.
    void deactivate();

    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnContactBegin(const engine::Contact& contact) override;

    static void describe(engine::TypeBuilder<Bullet>& t);

private:
    float extraVel_ = 1.3f;
    float timeLeft_ = 0.0f;
    glm::vec3 dir_{0.0f, 0.0f, 1.0f};
    engine::Handle<engine::RigidBody> body_;
    engine::Handle<engine::TrailRenderer> trail_;
};

} // namespace Gameplay
