#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/ModelData.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/Rotation.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/physics/AxisLocks.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/MaterialCombine.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereShape.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/Gameplay/Agent/AgentController.h"
#include "game/Gameplay/Combat/RagdollController.h"
#include "game/Gameplay/Feedback/HealthBar.h"
#include "game/Gameplay/MovingSphere.h"

// A player agent built in code on a wide floor, shared by the agent's tests and the bomb bench (so it
// uses no test framework). Needs a runtime with input, physics, tweens, animation and audio, the game's
// types registered, and the app data folder holding bombTemplateJson() as templates/<kBombTemplate>.json.
//
//   Agent (AgentController, AudioSource "sounds"; built inactive, activated once every field is set)
//     Sphere   (0, 0.5, 0): RigidBody (rotation locked), frictionless SphereShape r 0.5, MovingSphere
//              (the first body under the agent)
//     View     Animator (the six parameters), SkinnedMeshRenderer (shared material), RagdollController
//       Hip             the animator's bone
//       SpawnParent     (0, 1.8, 0)
//         BombHead      local (0, 0.3, 0), turned 90° about Y, scale 0.8
//       MovePoint       (0, 2.2, 1)
//       Head            (0, 2.1, 0), the carried bomb's visual
//     HealthBar (HealthBar) with its Canvas child
//     CameraTarget
namespace agent_fixture {

inline constexpr const char* kBombTemplate = "AgentTestBomb";

// A bomb that waits far longer than any test, so it stays where it was thrown until a test lets it go.
inline std::string bombTemplateJson(float minExplodeDelay = 1000.0f) {
    std::string delay = std::to_string(minExplodeDelay);
    std::string json = R"({"object": {"name": "Bomb", "position": [0, 50, 0], "components": [)";
    json += R"({"type": "RigidBody", "fields": {"mass": 1}},)";
    json += R"({"type": "SphereShape", "fields": {"radius": 0.25}},)";
    json += R"({"type": "Bomb", "fields": {"explosionRadius": 3, "explosionForce": 100, "minExplodeDelay": )";
    json += delay;
    json += "}}]}}";
    return json;
}

struct AgentScene {
    engine::SceneObject* root = nullptr;
    engine::SceneObject* sphere = nullptr;
    engine::SceneObject* view = nullptr;
    engine::SceneObject* spawnParent = nullptr;
    engine::SceneObject* bombHead = nullptr;
    engine::SceneObject* movePoint = nullptr;
    engine::SceneObject* head = nullptr;
    engine::SceneObject* cameraTarget = nullptr;
    Gameplay::AgentController* agent = nullptr;
    Gameplay::MovingSphere* movement = nullptr;
    engine::RigidBody* body = nullptr;
    engine::Animator* animator = nullptr;
    engine::SkinnedMeshRenderer* renderer = nullptr;
    engine::Material* sharedMaterial = nullptr;
    Gameplay::RagdollController* ragdoll = nullptr;
    Gameplay::HealthBar* healthBar = nullptr;
    engine::AudioSource* sounds = nullptr;
    engine::AudioClip* throwSound = nullptr;
    engine::AudioClip* hitSound = nullptr;
    engine::AudioClip* deathSound = nullptr;
};

// The character's controller: one looping state, and the six parameters the agent drives.
inline engine::AnimatorController* agentController(engine::Runtime& rt) {
    using C = engine::AnimatorController;
    if (auto* existing = static_cast<C*>(rt.assets().findLoaded("AgentTestController"))) {
        return existing;
    }
    auto* c = rt.assets().add<C>("AgentTestController");
    auto param = [](const char* name, engine::AnimatorParameterType type) {
        C::Parameter p;
        p.name = name;
        p.type = type;
        return p;
    };
    using T = engine::AnimatorParameterType;
    c->parameters = {param("speed", T::Float),   param("fallingTime", T::Float), param("Jump", T::Trigger),
                     param("onGround", T::Bool), param("Steep", T::Bool),        param("Throw", T::Trigger)};
    C::State idle;
    idle.name = "Idle";
    idle.clip = "Idle";
    c->states = {idle};
    std::string error;
    c->build(error);
    return c;
}

inline std::shared_ptr<const engine::ModelData> agentClips() {
    auto model = std::make_shared<engine::ModelData>();
    model->name = "AgentTest.glb";
    engine::ClipData idle;
    idle.name = "Idle";
    idle.length = 1.0f;
    engine::ClipData::Channel hold;
    hold.node = "Hip";
    hold.times = {0.0f, 1.0f};
    hold.values = {glm::vec4(0.0f), glm::vec4(0.0f)};
    idle.channels.push_back(hold);
    model->clips.push_back(idle);
    return model;
}

inline engine::SceneObject* child(engine::Runtime& rt, engine::SceneObject* parent, const char* name,
                                  const glm::vec3& localPosition = glm::vec3(0.0f)) {
    engine::SceneObject* o = rt.createObject(name);
    o->transform().setParent(&parent->transform(), false);
    o->transform().setLocalPosition(localPosition);
    return o;
}

// A floor 200 m wide whose top is at y = 0.
inline engine::SceneObject* buildFloor(engine::Runtime& rt) {
    engine::SceneObject* floor = rt.createObject("Floor");
    floor->transform().setPosition({0.0f, -0.5f, 0.0f});
    floor->addComponent<engine::BoxShape>()->setSize({200.0f, 1.0f, 200.0f});
    return floor;
}

// The agent at `origin` (its sphere resting on a floor at origin.y). `configure` sees the controller
// before the agent is activated (and so created), to change its settings.
template <class Configure>
AgentScene buildAgent(engine::Runtime& rt, const glm::vec3& origin, Configure&& configure) {
    AgentScene s;
    s.root = rt.createObject("Agent");
    s.root->setActive(false);
    s.root->transform().setPosition(origin);

    s.sphere = child(rt, s.root, "Sphere", {0.0f, 0.5f, 0.0f});
    s.body = s.sphere->addComponent<engine::RigidBody>();
    s.body->setLocks(engine::AxisLocks::RotationX | engine::AxisLocks::RotationY |
                     engine::AxisLocks::RotationZ);
    auto* slippery = static_cast<engine::PhysicsMaterial*>(rt.assets().findLoaded("AgentTestSlippery"));
    if (!slippery) {
        // Sliding without friction, as the rotation is locked: the speed is the sphere's own.
        slippery = rt.assets().add<engine::PhysicsMaterial>("AgentTestSlippery");
        slippery->friction = 0.0f;
        slippery->frictionCombine = engine::MaterialCombine::Minimum;
    }
    auto* shape = s.sphere->addComponent<engine::SphereShape>();
    shape->setRadius(0.5f);
    shape->setMaterial(slippery);
    s.movement = s.sphere->addComponent<Gameplay::MovingSphere>();
    s.movement->bulletPushBackForce = 4.0f;

    s.view = child(rt, s.root, "View");
    child(rt, s.view, "Hip");
    s.animator = s.view->addComponent<engine::Animator>();
    s.animator->controller = agentController(rt);
    s.animator->useClips(agentClips());
    s.renderer = s.view->addComponent<engine::SkinnedMeshRenderer>();
    s.sharedMaterial = static_cast<engine::Material*>(rt.assets().findLoaded("AgentTestMaterial"));
    if (!s.sharedMaterial) {
        s.sharedMaterial = rt.assets().add<engine::Material>("AgentTestMaterial");
        s.sharedMaterial->setColor("_Color2", engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    }
    s.renderer->material = s.sharedMaterial;
    s.ragdoll = s.view->addComponent<Gameplay::RagdollController>();
    s.spawnParent = child(rt, s.view, "SpawnParent", {0.0f, 1.8f, 0.0f});
    s.bombHead = child(rt, s.spawnParent, "BombHead", {0.0f, 0.3f, 0.0f});
    s.bombHead->transform().setLocalRotation(engine::Rotation::fromEuler({0.0f, 90.0f, 0.0f}));
    s.bombHead->transform().setLocalScale(glm::vec3(0.8f));
    s.movePoint = child(rt, s.view, "MovePoint", {0.0f, 2.2f, 1.0f});
    s.head = child(rt, s.view, "Head", {0.0f, 2.1f, 0.0f});

    engine::SceneObject* bar = child(rt, s.root, "HealthBar", {0.0f, 2.5f, 0.0f});
    s.healthBar = bar->addComponent<Gameplay::HealthBar>();
    s.healthBar->Canvas = child(rt, bar, "Canvas");
    s.cameraTarget = child(rt, s.root, "CameraTarget");

    s.sounds = s.root->addComponent<engine::AudioSource>();
    auto clip = [&rt](const char* name) {
        engine::AudioClip* c = static_cast<engine::AudioClip*>(rt.assets().findLoaded(name));
        return c ? c : rt.assets().add<engine::AudioClip>(name);
    };
    s.throwSound = clip("AgentTestThrow");
    s.hitSound = clip("AgentTestHit");
    s.deathSound = clip("AgentTestDeath");

    s.agent = s.root->addComponent<Gameplay::AgentController>();
    Gameplay::AgentController& a = *s.agent;
    a.view = s.view;
    a.bombHead = s.bombHead;
    a.head = s.head;
    a.throwForce = {0.0f, 250.0f, 500.0f};
    a.bombSpawnParent = s.spawnParent;
    a.bombMovePoint = s.movePoint;
    a.bombMoveDuration = 0.2f;
    a.bombPrefab.name = kBombTemplate;
    a.spawnBombDelay = 1.0f;
    a.throwDelay = 0.3f;
    a.killHeight = origin.y - 5.0f;
    a.movement = s.movement;
    a.cameraTarget = s.cameraTarget;
    a.cameraTargetOffset = {0.0f, 8.0f, -6.0f};
    a.sounds = s.sounds;
    a.throwSound = s.throwSound;
    a.hitSound = s.hitSound;
    a.deathSound = s.deathSound;
    configure(a);
    s.root->setActive(true);
    return s;
}

inline AgentScene buildAgent(engine::Runtime& rt, const glm::vec3& origin = glm::vec3(0.0f)) {
    return buildAgent(rt, origin, [](Gameplay::AgentController&) {});
}

} // namespace agent_fixture
