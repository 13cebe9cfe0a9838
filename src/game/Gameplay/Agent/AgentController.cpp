/*
 * Runs a pointer-steered character whose movement is done by a separate MovingSphere: input sets
 * the sphere's desired velocity, and the view, animator and camera target follow the sphere. A
 * lifted finger leads through SpawnBomb, a delayed SpawnBombNow and a tween to ReleaseBomb, with
 * handles guarding the delayed steps. Hit and the fall check in OnUpdate both lead to Kill, which
 * sets isDead_ and so ends the frame update.
 */
#include "game/Gameplay/Agent/AgentController.h"

#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/Rotation.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/Gameplay/Combat/RagdollController.h"
#include "game/Gameplay/Feedback/HealthBar.h"
#include "game/Gameplay/MovingSphere.h"
#include "game/Utils/InputEx.h"

namespace Gameplay {

namespace {

// The character's animator parameters, hashed once.
constexpr uint32_t kSpeed = engine::Animator::hash("speed");
constexpr uint32_t kFallingTime = engine::Animator::hash("fallingTime");
constexpr uint32_t kJump = engine::Animator::hash("Jump");
constexpr uint32_t kOnGround = engine::Animator::hash("onGround");
constexpr uint32_t kSteep = engine::Animator::hash("Steep");
constexpr uint32_t kThrow = engine::Animator::hash("Throw");

constexpr float kInitialMoveAngle = 1.57079632679f; // π/2: straight ahead, +Z
constexpr float kAimHeight = 1.5f;                  // metres above the view's origin
constexpr const char* kFlashProperty = "_Color2";
constexpr float kFlashDuration = 0.1f;    // seconds to white, and as long back
constexpr float kHeadGrowDuration = 0.5f; // seconds for the carried bomb to grow back

// Normalised, or zero for a vector too short to have a direction.
glm::vec3 directionOf(const glm::vec3& v) {
    const float length = glm::length(v);
    // Dividing a zero velocity by its length would put NaN into the sphere's push back.
    return length > 0.00001f ? v / length : glm::vec3(0.0f);
}

} // namespace

ENGINE_DEFINE_TYPE(AgentController)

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
    // Read-only, for scripts, the console and the state hash.
    t.property("health", &AgentController::currentHealth);
    t.property("isDead", &AgentController::isDead);
    // For scripts and the console: a throw request as a lifted finger makes, an immediate death, the
    // level's end.
    t.operation("SpawnBomb", &AgentController::SpawnBomb);
    t.operation("Kill", &AgentController::Kill);
    t.operation("OnGameEnd", &AgentController::OnGameEnd);
}

// The view is preferred because UpdateView moves it with the sphere. With its origin at y 2 the
// result is at y 3.5.
glm::vec3 AgentController::position() const {
    const engine::Transform& from = view ? view->transform() : transform();
    return from.position() + glm::vec3(0.0f, kAimHeight, 0.0f);
}

// Finds its helpers by type among the object's children, and later code treats each as optional.
// The animator is looked for under view instead, so without a view there is none.
void AgentController::OnCreate() {
    engine::SceneObject& self = sceneObject();
    renderer_ = self.getComponentInChildren<engine::SkinnedMeshRenderer>();
    body_ = self.getComponentInChildren<engine::RigidBody>();
    healthBar_ = self.getComponentInChildren<HealthBar>();
    animator_ = view ? view->getComponentInChildren<engine::Animator>() : nullptr;
    moveAngle = kInitialMoveAngle;
    targetLookDir = transform().forward();
    health = fullHealth;
    // Not sent to the sphere: it gives UpdateView a facing until the first press replaces it with
    // the heading from moveAngle.
    desiredVelocity = view ? view->transform().forward() : transform().forward();
    if (healthBar_) {
        healthBar_->SetValue(1.0f);
        healthBar_->SetVisible(false);
    }
    // The flash recolours this agent's own copy of its material: the shared one may dress other
    // characters too. Made now rather than by the first hit, which comes during a physics step.
    if (renderer_) {
        renderer_->materialInstance();
    }
    if (!movement) {
        engine::Log::error("AgentController: '" + self.name() + "' has no MovingSphere in `movement`");
    }
}

// The order matters: input first, so the view turns to this frame's heading; the animator while
// throwBomb is still set; the camera target after the view has moved. The fall check comes last,
// so the frame in which the agent falls too far is still shown in full.
void AgentController::OnUpdate() {
    if (isDead_) {
        return;
    }
    // A fullHealth of 0 would make the division meaningless. With 30 of 40 left the bar gets 0.75.
    if (healthBar_ && fullHealth != 0.0f) {
        healthBar_->SetValue(health / fullHealth);
    }
    if (canMove) {
        HandleInput();
    }
    UpdateView();
    UpdateAnimator();
    UpdateCameraTarget();
    // Cleared after UpdateAnimator has read it, so one throw sets the trigger once, and a
    // SpawnBomb called between two updates is still seen.
    throwBomb = false;
    if (movement && movement->transform().position().y < killHeight) {
        Kill();
    }
}

void AgentController::HandleInput() {
    const engine::Input& input = engine::Input::of(runtime());
    // A press that landed on the UI is the UI's, from its press to its release.
    if (input.pointerClaimed()) {
        return;
    }
    if (input.pointerHeld()) {
        // Zero on the frame of the press, so the press alone sends the sphere along the current heading.
        const glm::vec3 d = Utils::InputEx::GetDelta();
        // Subtracted because the angle grows from +X toward +Z: a positive d.x lowers it from π/2,
        // the cosine turns positive and the heading swings toward +X. A d.x of 10 with sensitivity
        // 0.5 and a 0.02 s frame takes off 0.1 radians.
        moveAngle -= d.x * sensitivity * runtime().time().deltaTime();
        desiredVelocity = glm::vec3(std::cos(moveAngle), 0.0f, std::sin(moveAngle));
        if (movement) {
            movement->SetDesiredVelocity(desiredVelocity);
        }
    }
    if (input.pointerReleased()) {
        SpawnBomb();
    }
}

void AgentController::UpdateView() {
    if (!movement) {
        return;
    }
    const MovingSphere& sphere = *movement;
    const float dt = runtime().time().deltaTime();
    if (sphere.State() == MovementState::Air) {
        fallingTime += dt;
    }
    targetLookDir = desiredVelocity;
    // On ordinary ground the heading is laid along the surface, so the view tilts with a slope; in
    // the air or touching something steep it keeps the plain heading.
    if (sphere.State() == MovementState::Ground && !sphere.TouchSteep()) {
        targetLookDir = sphere.ProjectOnContactPlane(targetLookDir);
    }
    if (!view) {
        return;
    }
    engine::Transform& viewTransform = view->transform();
    viewTransform.setPosition(sphere.transform().position() + sphere.ContactPoint());
    // Without a direction there is nothing to turn toward: keep facing the way it faces.
    if (glm::length(targetLookDir) > 0.00001f) {
        const glm::quat look = engine::Rotation::lookRotation(targetLookDir, glm::vec3(0.0f, 1.0f, 0.0f));
        // Covers part of the remaining turn each frame, 0.2 of it at dt 0.02 and lookSpeed 10, so
        // the turn slows as it nears its goal.
        viewTransform.setLocalRotation(
            engine::Rotation::slerp(viewTransform.localRotation(), look, dt * lookSpeed));
    }
}

void AgentController::UpdateAnimator() {
    if (!movement) {
        return;
    }
    MovingSphere& sphere = *movement;
    engine::Animator* animator = animator_.get();
    if (sphere.justJumped) {
        // Cleared even without an animator, so an old jump cannot fire the trigger later.
        sphere.justJumped = false;
        if (animator) {
            animator->SetTrigger(kJump);
        }
    }
    if (!animator) {
        return;
    }
    const MovementState state = sphere.State();
    animator->SetFloat(kSpeed, glm::length(sphere.Velocity()));
    animator->SetFloat(kFallingTime, fallingTime);
    animator->SetBool(kOnGround, state == MovementState::Ground || state == MovementState::Steep);
    animator->SetBool(kSteep, state == MovementState::Steep);
    if (throwBomb) {
        animator->SetTrigger(kThrow);
    }
}

void AgentController::UpdateCameraTarget() {
    if (!cameraTarget || !view) {
        return;
    }
    const engine::Transform& viewTransform = view->transform();
    engine::Transform& target = cameraTarget->transform();
    target.setPosition(viewTransform.position() + cameraTargetOffset);
    // Copies the yaw alone, which keeps the view's tilt on a slope out of the camera target.
    target.setLocalEulerAngles(glm::vec3(0.0f, viewTransform.localEulerAngles().y, 0.0f));
}

// Accepts a throw and schedules it; the bomb appears in SpawnBombNow after throwDelay. Requests
// that come too soon are dropped, not queued: with a spawnBombDelay of 0.5, a throw at 10.0 blocks
// one at 10.3 but not one at 10.5.
void AgentController::SpawnBomb() {
    if (isDead_) {
        return;
    }
    const float now = runtime().time().time();
    if (now - lastBombSpawnTime < spawnBombDelay) {
        return;
    }
    lastBombSpawnTime = now;
    // The agent may be gone (its level unloaded) before the call comes; the handle says so.
    engine::Handle<AgentController> self(this);
    engine::Tweens::of(runtime()).delayedCall(
        throwDelay,
        [self] {
            if (AgentController* agent = self.get()) {
                agent->SpawnBombNow();
            }
        },
        true);
    throwBomb = true;
    Play(throwSound);
}

// Creates the bomb under bombSpawnParent and carries it to the release point with a tween that
// ends in ReleaseBomb. The head is handled before the checks, so it shrinks and grows back even
// when no bomb can be made.
void AgentController::SpawnBombNow() {
    engine::Tweens& tweens = engine::Tweens::of(runtime());
    if (head) {
        engine::Transform& headTransform = head->transform();
        // The previous regrowth starts about when the next throw becomes possible, so it may still
        // be running and would overwrite the zero scale.
        tweens.killAll(headTransform);
        headTransform.setLocalScale(glm::vec3(0.0f));
        tweens.scaleTo(headTransform, glm::vec3(1.0f), kHeadGrowDuration)
            .setDelay(spawnBombDelay)
            .setEase(engine::Ease::OutBack);
    }
    if (bombPrefab.empty() || !bombSpawnParent) {
        engine::Log::error("AgentController: '" + sceneObject().name() +
                           "' has no bomb to throw (bombPrefab and bombSpawnParent are needed)");
        return;
    }
    engine::Transform& parent = bombSpawnParent->transform();
    engine::SceneObject* bomb = runtime().instantiate(bombPrefab.name, &parent);
    if (!bomb) {
        return; // the loader has said why
    }
    engine::Transform& bombTransform = bomb->transform();
    // The template's position is a world one: keep it under the new parent.
    bombTransform.setPosition(bombTransform.localPosition());
    engine::RigidBody* bombBody = bomb->getComponent<engine::RigidBody>();
    if (bombBody) {
        // Kinematic while carried, so physics does not pull it off the tween's path.
        bombBody->setKinematic(true);
    }
    if (bombHead) {
        const engine::Transform& carried = bombHead->transform();
        // Local values are copied unconverted, so the bomb lines up with bombHead only where both
        // have the same parent space.
        bombTransform.setLocalPosition(carried.localPosition());
        bombTransform.setLocalRotation(carried.localRotation());
        bombTransform.setLocalScale(carried.localScale());
    }
    // The tween works in the parent's space, so the world position is converted. Without a
    // bombMovePoint the goal is where the bomb already is, and the tween just delays the release
    // by bombMoveDuration.
    const glm::vec3 goal = bombMovePoint ? parent.inverseTransformPoint(bombMovePoint->transform().position())
                                         : bombTransform.localPosition();
    engine::Handle<AgentController> self(this);
    engine::Handle<engine::SceneObject> thrown(bomb);
    engine::Handle<engine::RigidBody> thrownBody(bombBody);
    tweens.moveLocalTo(bombTransform, goal, bombMoveDuration)
        .setEase(engine::Ease::InSine)
        .onComplete([self, thrown, thrownBody] {
            if (engine::SceneObject* b = thrown.get()) {
                ReleaseBomb(self.get(), *b, thrownBody.get());
            }
        });
}

// The agent may be null, so a bomb whose thrower has gone during the tween is still detached and
// released.
void AgentController::ReleaseBomb(const AgentController* agent, engine::SceneObject& bomb,
                                  engine::RigidBody* bombBody) {
    bomb.transform().setParent(nullptr, true);
    if (!bombBody) {
        return;
    }
    bombBody->setKinematic(false);
    // It leaves the hand at rest: the speed of the carrying move is not part of the throw.
    bombBody->setVelocity(glm::vec3(0.0f));
    bombBody->setAngularVelocity(glm::vec3(0.0f));
    if (!agent) {
        return; // nobody to say how hard: it just falls
    }
    const glm::quat turn =
        agent->view ? agent->view->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // throwForce is given in the view's axes: (0, 2, 8) is 2 up and 8 ahead as the view stands,
    // whichever way it faces.
    bombBody->push(turn * agent->throwForce, engine::PushMode::Acceleration);
}

// The push back does not depend on the bullet's speed: a velocity of (0, 0, 20) takes (0, 0, 1)
// off pushBackVelocity, as a slower one would. Health may drop below zero here; Kill sets it to 0.
void AgentController::Hit(float damage, engine::Component* /*bullet*/, const glm::vec3& velocity) {
    if (isDead_) {
        return;
    }
    health -= damage;
    if (movement) {
        movement->pushBackVelocity -= directionOf(velocity);
    }
    Flash();
    Play(hitSound);
    if (health <= 0.0f) {
        Kill();
    }
}

// A hit during a flash restarts it. The colour is reset first because the yoyo returns to the
// value it started from: begun half way, it would end on grey.
void AgentController::Flash() {
    engine::Material* material = renderer_ ? renderer_->materialInstance() : nullptr;
    if (!material) {
        return;
    }
    engine::Tweens& tweens = engine::Tweens::of(runtime());
    tweens.killAll(*material, false);
    material->setColor(kFlashProperty, engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    tweens.colorTo(*material, engine::Color{1.0f, 1.0f, 1.0f, 1.0f}, kFlashDuration, kFlashProperty)
        .setLoops(2, engine::LoopType::Yoyo);
}

// Runs once per agent: isDead_ is set early, so a second Kill, even from a listener of OnKilled,
// returns at once. The event is raised last, when the agent is already stopped.
void AgentController::Kill() {
    if (isDead_) {
        return;
    }
    health = 0.0f;
    isDead_ = true;
    // The frame update stops from here on: show the empty bar now, not the last value it was given.
    if (healthBar_) {
        healthBar_->SetValue(0.0f);
    }
    if (auto* ragdoll = sceneObject().getComponentInChildren<RagdollController>()) {
        ragdoll->SetRagdollEnabled(true);
    }
    // Steering stops and the main body turns kinematic, so neither keeps moving the character once
    // it is dead.
    if (movement) {
        movement->setEnabled(false);
    }
    if (body_) {
        body_->setKinematic(true);
    }
    Play(deathSound);
    OnKilled.raise(*this);
}

// The agent stays alive: the view, animator, camera target and fall check go on, and input alone
// stops.
void AgentController::OnGameEnd() {
    canMove = false;
    if (movement) {
        movement->Stop();
    }
}

// Ignores where the explosion was and how strong: it adds jumpForce to the vertical speed, so with
// 5 a fall at -2 becomes a rise at 3. Snapping is prevented so that the sphere is not held to the
// ground.
void AgentController::OnExploded(const glm::vec3& /*position*/, float /*force*/, float /*explosionRadius*/) {
    if (movement) {
        movement->PreventSnapToGround();
    }
    if (body_) {
        body_->setVelocity(body_->velocity() + glm::vec3(0.0f, 1.0f, 0.0f) * jumpForce);
    }
}

// Silent when the clip or the source is unset, so callers need no test of their own.
void AgentController::Play(engine::AudioClip* clip) {
    if (clip && sounds) {
        sounds->playOneShot(clip);
    }
}

} // namespace Gameplay
