/*
 * Gives tween tests a runtime stepped by hand, so a tween's progress follows the deltas a test
 * passes and not a clock.
 */
#pragma once

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/tween/Tweens.h"

// A runtime with one scene object to tween, stepped by fixed deltas.
class TweenTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.1;

    void steps(int count, double delta = kStep) {
        for (int i = 0; i < count; ++i) {
            rt.step(delta);
        }
    }

    static void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }

    // Keep this order: members are initialised as declared, and tw, obj and tr each come from one
    // above them, starting with rt.
    engine::Runtime rt;
    engine::Tweens& tw = rt.addSystem<engine::Tweens>();
    engine::SceneObject* obj = rt.createObject("target");
    engine::Transform& tr = obj->transform();
};
