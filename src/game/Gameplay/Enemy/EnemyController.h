#pragma once

#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/base/Event.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "game/Gameplay/Combat/IExplosive.h"

namespace engine {
class MeshRenderer;
} // namespace engine

namespace Gameplay {

class AgentController;
class Gun;
class IKControl;
class RagdollController;

// A gunman standing in the level. It waits for the game to begin, watches the agent and, once the agent
// is horizontally within `attackDistance`, turns to it, aims and fires its Gun. An explosion turns it
// into a ragdoll painted `deadColor` and raises OnKilled once per life.
class EnemyController : public engine::Component, public IExplosive {
    ENGINE_TYPE(EnemyController, engine::Component)

public:
    enum class State : int32_t { None = 0, Idle = 1, Attack = 2, Dead = 3 };

    // ---- settings ----
    glm::vec4 deadColor{0.0f};
    engine::Handle<engine::MeshRenderer> renderer; // the body (a skinned mesh renderer is one too)
    float attackDistance = 0.0f;
    float shootChance = 0.0f; // per frame, 0–1
    float forceFactor = 1.0f;
    // Kept for the scene data; nothing reads them.
    engine::Handle<engine::SceneObject> view;
    engine::Handle<engine::SceneObject> gunView;
    engine::Handle<engine::SceneObject> gunShootPoint;
    float laserAimDistance = 0.0f;

    engine::Event<EnemyController&> OnKilled;

    State state() const { return state_; }
    bool isDead() const { return state_ == State::Dead; }

    void OnGameBegin();
    void OnGameEnd();
    void SetState(State newState);
    void OnExploded(const glm::vec3& position, float force, float explosionRadius) override;

    void OnCreate() override;
    void OnUpdate() override;

    static void describe(engine::TypeBuilder<EnemyController>& t);

private:
    bool IsPlayerOnAttackRadius() const;
    void CheckStates();
    void AttackStep();

    State state_ = State::None;
    engine::Handle<IKControl> ik_;
    engine::Handle<AgentController> player_;
    engine::Handle<Gun> gun_;
    engine::Handle<RagdollController> ragdollController_;
};

} // namespace Gameplay
