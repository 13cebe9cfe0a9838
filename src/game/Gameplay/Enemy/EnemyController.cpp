/*
 * Runs an enemy as a small state machine driven once per frame. OnGameBegin moves it to Idle,
 * CheckStates switches between Idle and Attack by the agent's distance, and OnUpdate then acts on
 * the resulting state. AttackStep aims the gun, may fire it, turns the body and hands the target
 * to the IK. OnExploded can arrive in any state and leaves the enemy Dead, where OnUpdate does
 * nothing more.
 */
#include "game/Gameplay/Enemy/EnemyController.h"

#include "engine/core/base/Random.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Color.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/Gameplay/Agent/AgentController.h"
#include "game/Gameplay/Combat/RagdollController.h"
#include "game/Gameplay/Enemy/Gun.h"
#include "game/Gameplay/Feedback/IKControl.h"

namespace Gameplay {

namespace {
constexpr const char* kColorProperty = "_Color";
} // namespace

ENGINE_DEFINE_TYPE(EnemyController)

void EnemyController::describe(engine::TypeBuilder<EnemyController>& t) {
    t.field("deadColor", &EnemyController::deadColor)
        .field("renderer", &EnemyController::renderer)
        .field("attackDistance", &EnemyController::attackDistance)
        .field("shootChance", &EnemyController::shootChance)
        .field("forceFactor", &EnemyController::forceFactor)
        .field("view", &EnemyController::view)
        .field("gunView", &EnemyController::gunView)
        .field("gunShootPoint", &EnemyController::gunShootPoint)
        .field("laserAimDistance", &EnemyController::laserAimDistance);
    t.property("isDead", &EnemyController::isDead);
    // Read-only, for scripts and the state hash: None 0, Idle 1, Attack 2, Dead 3.
    t.property("state", [](const EnemyController& e) { return static_cast<int32_t>(e.state()); });
    t.operation("OnGameBegin", &EnemyController::OnGameBegin);
    t.operation("OnGameEnd", &EnemyController::OnGameEnd);
    // Without its gun an enemy would stand in the level unable to do anything.
    t.requireInChildren<Gun>();
}

void EnemyController::OnGameBegin() {
    // This applies from any state, Dead included, so a later explosion can raise OnKilled again.
    SetState(State::Idle);
}

void EnemyController::OnGameEnd() {
    // CheckStates has no way out of None, so the enemy stays idle-handed until the next
    // OnGameBegin.
    SetState(State::None);
}

void EnemyController::SetState(State newState) {
    state_ = newState;
}

void EnemyController::OnExploded(const glm::vec3& position, float force, float explosionRadius) {
    if (RagdollController* ragdoll = ragdollController_.get()) {
        // Only the force is scaled: with forceFactor 1.5, a force of 100 reaches the ragdoll as
        // 150 while the radius is passed on unchanged.
        ragdoll->AddExplosionForce(position, forceFactor * force, explosionRadius);
    }
    // Its own copy of the material: the shared one colours every enemy of the level.
    if (engine::Material* material = renderer ? renderer->materialInstance() : nullptr) {
        material->setColor(kColorProperty, engine::Color{deadColor.r, deadColor.g, deadColor.b, deadColor.a});
    }
    // Further explosions still push and paint a dead enemy, but only the change to Dead raises the
    // event. The state is set first, so listeners already see isDead() as true.
    if (state_ != State::Dead) {
        SetState(State::Dead);
        OnKilled.raise(*this);
    }
}

void EnemyController::OnCreate() {
    engine::SceneObject& self = sceneObject();
    ik_ = self.getComponentInChildren<IKControl>(true);
    gun_ = self.getComponentInChildren<Gun>(true);
    ragdollController_ = self.getComponentInChildren<RagdollController>(true);
    // The agent is looked up once, here. If none is found, IsPlayerOnAttackRadius stays false and
    // the enemy never leaves Idle.
    player_ = runtime().find<AgentController>();
    state_ = State::None;
}

void EnemyController::OnUpdate() {
    // Checking first lets a change of state take effect in the same frame, and it means AttackStep
    // never runs against a dead agent.
    CheckStates();
    switch (state_) {
    case State::Idle:
        if (IKControl* ik = ik_.get()) {
            ik->HeadLookForward();
        }
        break;
    case State::Attack:
        AttackStep();
        break;
    case State::None:
    case State::Dead:
        break;
    }
}

bool EnemyController::IsPlayerOnAttackRadius() const {
    const AgentController* player = player_.get();
    if (!player || player->isDead()) {
        return false;
    }
    const glm::vec3 own = transform().position();
    const glm::vec3 target = player->position();
    const float dx = target.x - own.x;
    const float dz = target.z - own.z;
    // Squared lengths avoid a square root, and height is left out. With attackDistance 5, offsets
    // of 3 and 4 give 25 < 25, which is false: exactly at the limit is out of reach.
    return dx * dx + dz * dz < attackDistance * attackDistance;
}

void EnemyController::CheckStates() {
    switch (state_) {
    case State::Attack:
        // Within reach already means alive.
        if (!IsPlayerOnAttackRadius()) {
            SetState(State::Idle);
        }
        break;
    case State::Idle:
        if (IsPlayerOnAttackRadius()) {
            SetState(State::Attack);
        }
        break;
    case State::None:
    case State::Dead:
        break;
    }
}

void EnemyController::AttackStep() {
    AgentController* player = player_.get();
    if (!player) {
        return;
    }
    const glm::vec3 target = player->position();
    Gun* gun = gun_.get();
    if (gun) {
        // The gun turns before Attack, because Shoot reads the muzzle position and rotation from
        // the gun or its barrel point.
        gun->transform().lookAt(target);
    }
    // The chance is rolled every attacking frame, so the rate of attempts grows with the frame
    // rate: 0.05 at 60 frames per second averages about three a second. Gun::Attack still refuses
    // those that come too soon or during a reload.
    if (engine::Random::value() <= shootChance && gun) {
        gun->Attack(target);
    }
    const glm::vec3 own = transform().position();
    // Looking at a point at its own height turns the body without tilting it toward a higher or
    // lower agent.
    transform().lookAt({target.x, own.y, target.z});
    if (IKControl* ik = ik_.get()) {
        ik->lookAtTarget = target;
    }
}

} // namespace Gameplay
