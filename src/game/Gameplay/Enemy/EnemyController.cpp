#include "game/Gameplay/Enemy/EnemyController.h"

#include "engine/core/objects/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace Gameplay {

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
    t.operation("OnGameBegin", &EnemyController::OnGameBegin);
    t.operation("OnGameEnd", &EnemyController::OnGameEnd);
}

void EnemyController::OnGameBegin() {}
void EnemyController::OnGameEnd() {}
void EnemyController::SetState(State newState) {
    state_ = newState;
}
void EnemyController::OnExploded(const glm::vec3& /*position*/, float /*force*/, float /*explosionRadius*/) {}
void EnemyController::OnCreate() {}
void EnemyController::OnUpdate() {}
bool EnemyController::IsPlayerOnAttackRadius() const {
    return false;
}
void EnemyController::CheckStates() {}
void EnemyController::AttackStep() {}

} // namespace Gameplay
