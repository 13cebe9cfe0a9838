#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/base/Event.h"
#include "engine/core/objects/AssetName.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "game/Gameplay/Combat/IExplosive.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class RigidBody;
class SkinnedMeshRenderer;
class FollowCamera;
} // namespace engine

namespace Gameplay {

class HealthBar;
class MovingSphere;

// The player's character. Dragging steers the rolling sphere (`movement`); lifting the finger throws a
// bomb after `throwDelay`; the character model (`view`) stands on the sphere's contact point and turns
// toward the direction of travel; the animator hears speed, air time, ground and the jump and throw
// triggers. Bullets hurt it with a white flash and a knock-back; it dies at 0 health or below
// `killHeight`, falls into its ragdoll and raises OnKilled once. Explosions only kick it upward.
class AgentController : public engine::Component, public IExplosive {
    ENGINE_TYPE(AgentController, engine::Component)

public:
    // ---- settings ----
    float fullHealth = 100.0f;
    engine::Handle<engine::SceneObject> view;
    engine::Handle<engine::SceneObject> bombHead;
    engine::Handle<engine::SceneObject> head;
    glm::vec3 throwForce{0.0f}; // m/s² in view's local axes, as an acceleration
    engine::Handle<engine::SceneObject> bombSpawnParent;
    engine::Handle<engine::SceneObject> bombMovePoint;
    float bombMoveDuration = 0.0f;
    engine::AssetRef<engine::AssetKind::Template> bombPrefab;
    float spawnBombDelay = 0.0f;
    float throwDelay = 0.0f;
    float killHeight = 0.0f;
    engine::Handle<MovingSphere> movement;
    float sensitivity = 5.0f;
    float lookSpeed = 15.0f;
    engine::Handle<engine::SceneObject> cameraTarget;
    glm::vec3 cameraTargetOffset{0.0f};
    float jumpForce = 1.0f;
    engine::Handle<engine::FollowCamera> followCamera; // not read
    float rotateAlongContactSurface = 0.5f;            // not read
    // Sounds of the throw, a hit and the death, played on `sounds` (none: silent).
    engine::Handle<engine::AudioSource> sounds;
    engine::AudioClip* throwSound = nullptr;
    engine::AudioClip* hitSound = nullptr;
    engine::AudioClip* deathSound = nullptr;

    // ---- run-time state ----
    float health = 0.0f;
    bool canMove = true;
    float moveAngle = 1.57079632679f;
    glm::vec3 desiredVelocity{0.0f};
    glm::vec3 targetLookDir{0.0f};
    float lastBombSpawnTime = -999.0f;
    float fallingTime = 0.0f;
    bool throwBomb = false;

    engine::Event<AgentController&> OnKilled;

    // view's world position + 1.5 m up: where enemies aim.
    glm::vec3 position() const;
    bool isDead() const { return isDead_; }
    float currentHealth() const { return health; }

    void Hit(float damage, engine::Component* bullet, const glm::vec3& velocity);
    void Kill();
    void OnGameEnd();
    void OnExploded(const glm::vec3& position, float force, float explosionRadius) override;

    // The throw request of a finger lifted this frame (also the console's and tests' way to throw).
    void SpawnBomb();

    void OnCreate() override;
    void OnUpdate() override;

    static void describe(engine::TypeBuilder<AgentController>& t);

private:
    void HandleInput();
    void UpdateView();
    void UpdateAnimator();
    void UpdateCameraTarget();
    // The delayed part of a throw: the carried bomb's visual shrinks and grows back, a bomb is cloned
    // under `bombSpawnParent` and moved to `bombMovePoint`, then released.
    void SpawnBombNow();
    // Lets the bomb go where it is and throws it along `throwForce` turned by the agent's view (no push
    // when the agent is gone).
    static void ReleaseBomb(const AgentController* agent, engine::SceneObject& bomb,
                            engine::RigidBody* bombBody);
    // The white hit flash on this agent's own copy of its material.
    void Flash();
    void Play(engine::AudioClip* clip);

    bool isDead_ = false;
    engine::Handle<engine::SkinnedMeshRenderer> renderer_;
    engine::Handle<engine::RigidBody> body_;
    engine::Handle<HealthBar> healthBar_;
    engine::Handle<engine::Animator> animator_;
};

} // namespace Gameplay
