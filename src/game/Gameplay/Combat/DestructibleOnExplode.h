#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "game/Gameplay/Combat/IExplosive.h"

namespace Gameplay {

// A breakable prop: its own collider is a trigger volume; `view` is the intact model and the direct
// children of `fractures` are the broken pieces, each with a rigid body. An explosion, or the agent
// touching the trigger (as an explosion of 5000 N within 50 m where its collider is), breaks it once: the
// pieces appear and are pushed away from the centre with forceFactor × force.
class DestructibleOnExplode : public engine::Component, public IExplosive {
    ENGINE_TYPE(DestructibleOnExplode, engine::Component)

public:
    float forceFactor = 1.0f; // at least 0
    engine::Handle<engine::SceneObject> view;
    engine::Handle<engine::SceneObject> fractures;
    bool exploded = false;

    void OnExploded(const glm::vec3& position, float force, float explosionRadius) override;

    void OnStart() override;
    void OnTriggerBegin(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<DestructibleOnExplode>& t);
};

} // namespace Gameplay
