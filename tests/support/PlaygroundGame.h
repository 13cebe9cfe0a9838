#pragma once

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/GameBoot.h"
#include "support/HeadlessGame.h"

// The whole game, headless, with the shipped playground (flat ground around the origin and a surface of
// each kind) booted as the level; the agent's sphere can be put where each thing is tried.
class PlaygroundGame : public HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        ASSERT_NE(game::startGame(rt(), game::findSceneByName(rt().buildList(), "Playground")), nullptr);
        frames(10);
        ASSERT_EQ(rt().activeScene()->name(), "Playground");
        sphere = rt().findObject("Sphere");
        ASSERT_NE(sphere, nullptr);
        body = sphere->getComponent<engine::RigidBody>();
        ASSERT_NE(body, nullptr);
    }

    // Moves the sphere to a world position with that velocity.
    void roll(const glm::vec3& at, const glm::vec3& velocity) {
        sphere->transform().setPosition(at);
        body->setVelocity(velocity);
    }

    engine::SceneObject* sphere = nullptr;
    engine::RigidBody* body = nullptr;
};
