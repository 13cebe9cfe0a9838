#include "game/Gameplay/Agent/AgentController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/Gameplay/Feedback/HealthBar.h"
#include "game/Gameplay/MovingSphere.h"

namespace Gameplay {

void AgentController::describe(engine::TypeBuilder<AgentController>& t) {
    t.field("fullHealth", &AgentController::fullHealth)
        .field("view", &AgentController::view)
        .field("bombHead", &AgentController::bombHead)
        .field("head", &AgentController::head)
        .field("throwForce", &AgentController::throwForce)
        .field("bombSpawnParent", &AgentController::bombSpawnParent)
        .field("bombMovePoint", &AgentController::bombMovePoint)
        .field("bombMoveDuration", &AgentController::bombMoveDuration)
        .field("bombPrefab", &AgentController::bombPrefab)
        .field("spawnBombDelay", &AgentController::spawnBombDelay)
        .field("throwDelay", &AgentController::throwDelay)
        .field("killHeight", &AgentController::killHeight)
        .field("movement", &AgentController::movement)
        .field("sensitivity", &AgentController::sensitivity)
        .field("lookSpeed", &AgentController::lookSpeed)
        .field("cameraTarget", &AgentController::cameraTarget)
        .field("cameraTargetOffset", &AgentController::cameraTargetOffset)
        .field("jumpForce", &AgentController::jumpForce)
        .field("followCamera", &AgentController::followCamera)
        .field("rotateAlongContactSurface", &AgentController::rotateAlongContactSurface)
        .field("sounds", &AgentController::sounds)
        .field("throwSound", &AgentController::throwSound)
        .field("hitSound", &AgentController::hitSound)
        .field("deathSound", &AgentController::deathSound);
}

glm::vec3 AgentController::position() const {
    return glm::vec3(0.0f);
}

void AgentController::Hit(float /*damage*/, engine::Component* /*bullet*/, const glm::vec3& /*velocity*/) {}

void AgentController::Kill() {}

void AgentController::OnGameEnd() {}

void AgentController::OnExploded(const glm::vec3& /*position*/, float /*force*/, float /*explosionRadius*/) {}

void AgentController::SpawnBomb() {}

void AgentController::OnCreate() {}

void AgentController::OnUpdate() {}

void AgentController::HandleInput() {}

void AgentController::UpdateView() {}

void AgentController::UpdateAnimator() {}

void AgentController::UpdateCameraTarget() {}

void AgentController::SpawnBombNow() {}

void AgentController::Play(engine::AudioClip* /*clip*/) {}

} // namespace Gameplay
