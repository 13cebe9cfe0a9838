#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "support/RuntimeWith.h"
#include "support/TempFolder.h"

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/LayerNames.h"
#include "engine/core/objects/LayerSet.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereShape.h"
#include "engine/tween/Tweens.h"
#include "game/GameTypes.h"
#include "game/Gameplay/Combat/IExplosive.h"

namespace combattest {

// One explosion call as a receiver heard it, with the frame it came in.
struct ExplosionCall {
    glm::vec3 position{0.0f};
    float force = 0.0f;
    float radius = 0.0f;
    int64_t frame = 0;
};

// An explosion receiver that only records what reaches it.
class ExplosionProbe : public engine::Component, public Gameplay::IExplosive {
    ENGINE_TYPE_INLINE(ExplosionProbe, engine::Component)

public:
    std::vector<ExplosionCall> calls;

    void OnExploded(const glm::vec3& position, float force, float explosionRadius) override {
        calls.push_back({position, force, explosionRadius, runtime().time().frameCount()});
    }
};

// The speed change one explosion push gives a body at the next fixed step (0.02 s): force × falloff ÷
// mass × step, along the way from the centre to the body.
inline glm::vec3 explosionDeltaV(float force, const glm::vec3& centre, float radius, const glm::vec3& body,
                                 float mass) {
    const glm::vec3 away = body - centre;
    const float distance = glm::length(away);
    return away / distance * (force * (1.0f - distance / radius) / mass * 0.02f);
}

// A runtime with physics and tweens over a temporary app data folder holding the effect templates "Boom"
// (a particle system with another on a child "Smoke", both waiting to be played) and "Scorch" (a bare
// decal), with layers named for the
// scene: Default 0, Ground 8, Props 9. Frames are 0.02 s: one fixed step each.
class CombatTest : public ::testing::Test {
protected:
    static constexpr int kGround = 8;
    static constexpr int kProps = 9;

    CombatTest() {
        engine::LayerNames::reset();
        std::array<std::string, engine::kLayerCount> names{};
        names[0] = "Default";
        names[kGround] = "Ground";
        names[kProps] = "Props";
        engine::LayerNames::set(names);
        game::registerGameTypes();
        ExplosionProbe::staticType();
        data.write("templates/Boom.json",
                   R"({"object": {"name": "Boom", "components": [{"type": "ParticleSystem", "fields": )"
                   R"({"looping": false, "playOnEnable": false, "duration": 1, "rateOverTime": 20}}], )"
                   R"("children": [{"name": "Smoke", "components": [{"type": "ParticleSystem", "fields": )"
                   R"({"looping": false, "playOnEnable": false, "duration": 1, "rateOverTime": 20}}]}]}})");
        data.write("templates/Scorch.json", R"({"object": {"name": "Scorch"}})");
    }
    ~CombatTest() override {
        runtime.reset();
        engine::LayerNames::reset();
    }

    engine::Runtime& rt() { return *runtime; }
    engine::PhysicsWorld& world() { return runtime->system<engine::PhysicsWorld>(); }
    int64_t frameNumber() const { return runtime->time().frameCount(); }
    double now() const { return runtime->time().timeAsDouble(); }

    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            runtime->step(0.02);
        }
    }

    engine::SceneObject* object(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                                int layer = 0) {
        engine::SceneObject* o = rt().createObject(name);
        o->transform().setPosition(position);
        o->setLayer(layer);
        return o;
    }
    // A static slab 20 × 1 × 20 whose top face is at `top`.
    engine::SceneObject* slab(const std::string& name, float top, int layer) {
        engine::SceneObject* o = object(name, {0.0f, top - 0.5f, 0.0f}, layer);
        o->addComponent<engine::BoxShape>()->setSize({20.0f, 1.0f, 20.0f});
        return o;
    }
    engine::SceneObject* child(engine::SceneObject* parent, const std::string& name,
                               const glm::vec3& localPosition) {
        engine::SceneObject* o = rt().createObject(name);
        o->transform().setParent(&parent->transform(), false);
        o->transform().setLocalPosition(localPosition);
        return o;
    }
    static engine::RigidBody& body(engine::SceneObject* o) { return *o->getComponent<engine::RigidBody>(); }

    testing_support::TempFolder data{testing_support::TempFolder::Role::AppData, "combat"};
    engine::LogCapture log;
    std::unique_ptr<engine::Runtime> runtime =
        std::make_unique<testing_support::RuntimeWith<engine::PhysicsWorld, engine::Tweens>>();
};

} // namespace combattest
