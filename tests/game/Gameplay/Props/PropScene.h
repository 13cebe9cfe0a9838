#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereShape.h"
#include "game/GameTypes.h"
#include "support/GameRuntime.h"
#include "support/TempFolder.h"

namespace props_test {

// The game's runtime over empty data folders, stepped one fixed step (0.02 s) a frame, with helpers for
// the trigger volumes and bodies the props act on.
class PropScene : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;

    PropScene() { game::registerGameTypes(); }

    void steps(int count = 1) {
        for (int i = 0; i < count; ++i) {
            rt.step(kStep);
        }
    }
    engine::SceneObject* object(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                                engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = rt.createObject(name);
        if (parent) {
            o->transform().setParent(&parent->transform(), false);
        }
        o->transform().setPosition(position);
        return o;
    }
    // A box trigger volume, `size` metres.
    engine::SceneObject* zone(const std::string& name, const glm::vec3& position, const glm::vec3& size) {
        engine::SceneObject* o = object(name, position);
        auto* shape = o->addComponent<engine::BoxShape>();
        shape->setSize(size);
        shape->setTrigger(true);
        return o;
    }
    // A dynamic ball without gravity, so only what a prop does moves it.
    engine::SceneObject* ball(const std::string& name, const glm::vec3& position,
                              engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = object(name, position, parent);
        o->addComponent<engine::SphereShape>()->setRadius(0.5f);
        o->addComponent<engine::RigidBody>()->setUseGravity(false);
        return o;
    }
    static engine::RigidBody& body(engine::SceneObject* o) { return *o->getComponent<engine::RigidBody>(); }

    testing_support::TempFolder app{testing_support::TempFolder::Role::AppData, "props"};
    testing_support::TempFolder saves{testing_support::TempFolder::Role::PersistentData, "props"};
    engine::LogCapture log;
    testing_support::GameRuntime rt;
};

} // namespace props_test
