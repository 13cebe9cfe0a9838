#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "AgentFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/data/Assets.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/LayerNames.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/Gameplay/Combat/RagdollController.h"
#include "game/Gameplay/Enemy/EnemyController.h"
#include "game/Gameplay/Enemy/Gun.h"
#include "game/Gameplay/Feedback/IKControl.h"

// A gunman built in code, shared by the enemy tests and the enemy bench (so it uses no test framework).
// Needs what agent_fixture needs, and the app data folder holding bulletTemplateJson() as
// templates/<kBulletTemplate>.json and flashTemplateJson() as templates/<kFlashTemplate>.json.
//
//   Enemy (EnemyController; built inactive, activated once every field is set)
//     View     Animator (the agent fixture's controller), MeshRenderer (shared material), IKControl,
//              RagdollController (pelvis: Hip)
//       Hip         (0, 1, 0): a kinematic body and a box, like every bone
//         Spine     (0, 0.35, 0)
//           Head    (0, 0.35, 0)
//         LeftLeg   (-0.15, -0.5, 0)
//         RightLeg  (0.15, -0.5, 0)
//     Gun      (0, 1.4, 0.4): Gun aiming along +Z
//       Barrel      (0, 0, 0.3)
// Every object is on the Enemy layer.
namespace enemy_fixture {

// The project's layer numbers (assets/data/LayerSettings.json).
inline constexpr int kPlayerLayer = 3;
inline constexpr int kEnemyLayer = 4;
inline constexpr int kBulletLayer = 5;
inline constexpr int kRagdollLayer = 8;

inline constexpr const char* kBulletTemplate = "EnemyTestBullet";
inline constexpr const char* kFlashTemplate = "EnemyTestFlash";

// Bullets leave through the gunman's own body and through each other, as the project's settings say.
inline void useLayers() {
    engine::LayerNames::setCollides(kBulletLayer, kEnemyLayer, false);
    engine::LayerNames::setCollides(kBulletLayer, kBulletLayer, false);
    // The character's bones never push its own sphere.
    engine::LayerNames::setCollides(kRagdollLayer, kPlayerLayer, false);
}

// A weightless bullet, 0.3 m across, with a trail on a child.
inline std::string bulletTemplateJson(float damage = 10.0f, float lifetime = 2.0f) {
    std::string json = R"({"object": {"name": "Bullet", "layer": 5, "components": [)";
    json += R"({"type": "RigidBody", "fields": {"mass": 0.1, "useGravity": false}},)";
    json += R"({"type": "SphereShape", "fields": {"radius": 0.15}},)";
    json += R"({"type": "Bullet", "fields": {"damage": )";
    json += std::to_string(damage);
    json += R"(, "Lifetime": )";
    json += std::to_string(lifetime);
    json += R"(}}], "children": [{"name": "Trail", "components": [{"type": "TrailRenderer"}]}]}})";
    return json;
}

// The muzzle flash: gone after a tenth of a second.
inline std::string flashTemplateJson() {
    return R"({"object": {"name": "Flash", "components": [{"type": "DestroyAfter", "fields": {"seconds": 0.1}}]}})";
}

struct EnemyScene {
    engine::SceneObject* root = nullptr;
    engine::SceneObject* view = nullptr;
    engine::SceneObject* gunObject = nullptr;
    engine::SceneObject* barrel = nullptr;
    Gameplay::EnemyController* enemy = nullptr;
    Gameplay::Gun* gun = nullptr;
    Gameplay::IKControl* ik = nullptr;
    Gameplay::RagdollController* ragdoll = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    engine::Material* sharedMaterial = nullptr;
    std::vector<engine::RigidBody*> bones;
};

inline engine::RigidBody* bone(engine::Runtime& rt, engine::SceneObject* parent, const char* name,
                               const glm::vec3& localPosition, std::vector<engine::RigidBody*>& bones) {
    engine::SceneObject* o = agent_fixture::child(rt, parent, name, localPosition);
    o->setLayer(kEnemyLayer);
    engine::RigidBody* body = o->addComponent<engine::RigidBody>();
    o->addComponent<engine::BoxShape>()->setSize({0.3f, 0.3f, 0.3f});
    bones.push_back(body);
    return body;
}

// The enemy at `origin`, facing +Z. `configure` sees the controller and its gun before the enemy is
// activated (and so created), to change their settings.
template <class Configure>
EnemyScene buildEnemy(engine::Runtime& rt, const glm::vec3& origin, Configure&& configure) {
    EnemyScene s;
    s.root = rt.createObject("Enemy");
    s.root->setActive(false);
    s.root->setLayer(kEnemyLayer);
    s.root->transform().setPosition(origin);

    s.view = agent_fixture::child(rt, s.root, "View");
    s.view->setLayer(kEnemyLayer);
    auto* animator = s.view->addComponent<engine::Animator>();
    animator->controller = agent_fixture::agentController(rt);
    animator->useClips(agent_fixture::agentClips());
    s.renderer = s.view->addComponent<engine::MeshRenderer>();
    s.sharedMaterial = static_cast<engine::Material*>(rt.assets().findLoaded("EnemyTestMaterial"));
    if (!s.sharedMaterial) {
        s.sharedMaterial = rt.assets().add<engine::Material>("EnemyTestMaterial");
        s.sharedMaterial->setColor("_Color", engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    }
    s.renderer->material = s.sharedMaterial;
    s.ik = s.view->addComponent<Gameplay::IKControl>();
    s.ragdoll = s.view->addComponent<Gameplay::RagdollController>();
    engine::RigidBody* hip = bone(rt, s.view, "Hip", {0.0f, 1.0f, 0.0f}, s.bones);
    engine::RigidBody* spine = bone(rt, &hip->sceneObject(), "Spine", {0.0f, 0.35f, 0.0f}, s.bones);
    bone(rt, &spine->sceneObject(), "Head", {0.0f, 0.35f, 0.0f}, s.bones);
    bone(rt, &hip->sceneObject(), "LeftLeg", {-0.15f, -0.5f, 0.0f}, s.bones);
    bone(rt, &hip->sceneObject(), "RightLeg", {0.15f, -0.5f, 0.0f}, s.bones);
    s.ragdoll->pelvis = hip;

    s.gunObject = agent_fixture::child(rt, s.root, "Gun", {0.0f, 1.4f, 0.4f});
    s.gunObject->setLayer(kEnemyLayer);
    s.barrel = agent_fixture::child(rt, s.gunObject, "Barrel", {0.0f, 0.0f, 0.3f});
    s.gun = s.gunObject->addComponent<Gameplay::Gun>();
    s.gun->bulletPrefab.name = kBulletTemplate;
    s.gun->muzzleSplashFX.name = kFlashTemplate;
    s.gun->barrelPoint = s.barrel;

    s.enemy = s.root->addComponent<Gameplay::EnemyController>();
    Gameplay::EnemyController& e = *s.enemy;
    e.deadColor = {1.0f, 0.0f, 0.0f, 1.0f};
    e.renderer = s.renderer;
    e.attackDistance = 10.0f;
    e.shootChance = 1.0f;
    e.forceFactor = 1.0f;
    configure(e, *s.gun);
    s.root->setActive(true);
    return s;
}

inline EnemyScene buildEnemy(engine::Runtime& rt, const glm::vec3& origin = glm::vec3(0.0f)) {
    return buildEnemy(rt, origin, [](Gameplay::EnemyController&, Gameplay::Gun&) {});
}

// What bullets strike on the agent: a kinematic torso on its character, 0.6 × 1.6 × 0.6 m from 0.4 m to
// 2 m above its feet (the fixture's agent has no bones of its own), on the Ragdoll layer; the agent's
// sphere goes on the Player layer, which the torso does not touch.
inline engine::SceneObject* addTorso(engine::Runtime& rt, agent_fixture::AgentScene& agent) {
    agent.sphere->setLayer(kPlayerLayer);
    engine::SceneObject* torso = agent_fixture::child(rt, agent.view, "Torso", {0.0f, 1.2f, 0.0f});
    torso->setLayer(kRagdollLayer);
    torso->addComponent<engine::RigidBody>()->setKinematic(true);
    torso->addComponent<engine::BoxShape>()->setSize({0.6f, 1.6f, 0.6f});
    return torso;
}

} // namespace enemy_fixture
