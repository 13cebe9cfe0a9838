#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "game/Gameplay/Combat/IExplosive.h"

namespace engine {
class RigidBody;
} // namespace engine

namespace Gameplay {

// A loose physics object that explosions push: every call logs the force it takes as a warning, wakes the
// body and pushes it away from the centre with forceFactor × force. Needs a rigid body on its object.
class ExplosiveComponent : public engine::Component, public IExplosive {
    ENGINE_TYPE(ExplosiveComponent, engine::Component)

public:
    float forceFactor = 1.0f;
    engine::Handle<engine::RigidBody> body; // found on creation

    void OnExploded(const glm::vec3& position, float force, float explosionRadius) override;

    void OnCreate() override;

    static void describe(engine::TypeBuilder<ExplosiveComponent>& t);
};

} // namespace Gameplay
