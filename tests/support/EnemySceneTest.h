#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/LayerNames.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "support/AgentFixture.h"
#include "support/EnemyFixture.h"
#include "support/RuntimeWith.h"
#include "support/TempFolder.h"

// A runtime with the game's frame systems over a temporary app data folder holding the agent's bomb and
// the enemy's bullet and muzzle flash, the project's bullet layers, and a floor whose top is at y = 0.
// Frames are 0.02 s: one fixed step each.
class EnemySceneTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.02;

    EnemySceneTest() {
        engine::LayerNames::reset();
        enemy_fixture::useLayers();
        game::registerGameTypes();
        data.write(std::string("templates/") + agent_fixture::kBombTemplate + ".json",
                   agent_fixture::bombTemplateJson());
        data.write(std::string("templates/") + enemy_fixture::kFlashTemplate + ".json",
                   enemy_fixture::flashTemplateJson());
        writeBullet();
        floor = agent_fixture::buildFloor(rt);
    }
    ~EnemySceneTest() override { engine::LayerNames::reset(); }

    void writeBullet(float damage = 10.0f, float lifetime = 2.0f) {
        data.write(std::string("templates/") + enemy_fixture::kBulletTemplate + ".json",
                   enemy_fixture::bulletTemplateJson(damage, lifetime));
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt.step(kFrame);
        }
    }
    float now() const { return rt.time().time(); }

    testing_support::TempFolder data{testing_support::TempFolder::Role::AppData, "enemy"};
    engine::LogCapture log;
    testing_support::RuntimeWith<engine::Input, engine::PhysicsWorld, engine::Tweens, engine::AnimationSystem,
                                 engine::AudioSystem, engine::UiSystem>
        rt;
    engine::SceneObject* floor = nullptr;
};
