#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/Effects/CopyTransform.h"
#include "game/Effects/FaceCamera.h"
#include "game/Effects/FollowCameraPosition.h"
#include "game/Effects/Rotate.h"
#include "game/Effects/SinMove.h"
#include "support/RuntimeWith.h"

namespace {

using engine::SceneObject;

class TransformHelpersTest : public ::testing::Test {
protected:
    SceneObject& mainCamera(glm::vec3 position, glm::vec3 euler) {
        SceneObject* o = rt.createObject("Main Camera");
        o->setTag("MainCamera");
        o->transform().setLocalPosition(position);
        o->transform().setLocalEulerAngles(euler);
        o->addComponent<engine::Camera>();
        return *o;
    }
    static float near(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b); }

    testing_support::RuntimeWith<engine::Renderer> rt;
};

// distance 2, frequency π: starts half way (plus one frame), swings between startPos and 2 units along
// the axis every 2 seconds, never below startPos.
TEST_F(TransformHelpersTest, SinMoveSwingsBetweenStartAndDistanceWithItsPeriod) {
    SceneObject* coin = rt.createObject("coin");
    coin->transform().setLocalPosition({1, 1, 1});
    auto* move = coin->addComponent<Effects::SinMove>();
    move->axis = {0, 3, 0}; // normalised on creation: set before, as data does
    move->distance = 2.0f;
    move->frequency = glm::pi<float>();
    move->OnCreate();
    ASSERT_NEAR(glm::length(move->axis), 1.0f, 1e-6f);

    const float dt = 0.01f;
    rt.step(dt);
    EXPECT_NEAR(coin->transform().localPosition().y, 1.0f + 1.0f + std::sin(dt * glm::pi<float>()), 1e-4f);
    float lowest = 10.0f;
    float highest = -10.0f;
    for (int i = 1; i < 200; ++i) {
        rt.step(dt);
        const float y = coin->transform().localPosition().y - 1.0f;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
    }
    EXPECT_GE(lowest, -1e-5f);
    EXPECT_NEAR(lowest, 0.0f, 1e-3f);
    EXPECT_NEAR(highest, 2.0f, 1e-3f);
    // Two seconds later it is where it was.
    const float y = coin->transform().localPosition().y;
    for (int i = 0; i < 200; ++i) {
        rt.step(dt);
    }
    EXPECT_NEAR(coin->transform().localPosition().y, y, 1e-3f);
    EXPECT_FLOAT_EQ(coin->transform().localPosition().x, 1.0f);
}

// Under a rotated (and scaled) parent the object still moves along the world axis.
TEST_F(TransformHelpersTest, SinMoveUnderARotatedParentFollowsTheWorldAxis) {
    SceneObject* parent = rt.createObject("parent");
    parent->transform().setLocalEulerAngles({30, 60, 10});
    SceneObject* coin = rt.createObject("coin");
    coin->transform().setParent(&parent->transform(), false);
    auto* move = coin->addComponent<Effects::SinMove>();
    move->axis = {0, 1, 0};
    move->distance = 1.0f;
    move->frequency = 1.0f;
    move->OnCreate();
    const glm::vec3 start = coin->transform().position();
    rt.step(0.5f);
    const glm::vec3 moved = coin->transform().position() - start;
    EXPECT_GT(moved.y, 0.5f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
}

// Speed (0, 90, 0): a quarter turn about its own up axis per second, at any frame rate.
TEST_F(TransformHelpersTest, RotateTurnsBySpeedPerSecondAtAnyFrameRate) {
    for (const float dt : {0.01f, 0.1f, 0.25f}) {
        SceneObject* top = rt.createObject("top");
        top->transform().setLocalEulerAngles({0, 0, 30}); // tilted: its own up is not world up
        const glm::vec3 up = top->transform().up();
        top->addComponent<Effects::Rotate>()->Speed = {0, 90, 0};
        const float until = rt.time().time() + 1.0f;
        while (rt.time().time() < until - 1e-4f) {
            rt.step(dt);
        }
        EXPECT_LT(near(top->transform().up(), up), 1e-4f) << "turns about its own up, dt " << dt;
        const glm::vec3 expectedForward = glm::vec3(glm::mat4_cast(top->transform().rotation())[2]);
        EXPECT_NEAR(std::abs(glm::dot(top->transform().forward(), expectedForward)), 1.0f, 1e-4f);
        // A quarter turn: forward is now what right was.
        SceneObject* reference = rt.createObject("reference");
        reference->transform().setLocalEulerAngles({0, 0, 30});
        EXPECT_LT(near(top->transform().forward(), reference->transform().right()), 2e-3f) << "dt " << dt;
        rt.destroyImmediate(top);
        rt.destroyImmediate(reference);
    }
}

// Local values are copied: under different parents the two end at different world placements.
TEST_F(TransformHelpersTest, CopyTransformCopiesLocalPlacement) {
    SceneObject* a = rt.createObject("a parent");
    a->transform().setLocalPosition({10, 0, 0});
    SceneObject* target = rt.createObject("target");
    target->transform().setParent(&a->transform(), false);
    target->transform().setLocalPosition({1, 2, 3});
    target->transform().setLocalEulerAngles({0, 45, 0});
    SceneObject* copy = rt.createObject("copy");
    copy->addComponent<Effects::CopyTransform>()->target = target;
    rt.step();
    EXPECT_LT(near(copy->transform().localPosition(), {1, 2, 3}), 1e-5f);
    EXPECT_LT(near(copy->transform().position(), {1, 2, 3}), 1e-5f);
    EXPECT_LT(near(target->transform().position(), {11, 2, 3}), 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(copy->transform().localRotation(), target->transform().localRotation())),
                1.0f, 1e-6f);
    rt.destroyImmediate(target);
    rt.step(); // a target that is gone leaves the copy where it is
    EXPECT_LT(near(copy->transform().localPosition(), {1, 2, 3}), 1e-5f);
}

// The camera helpers take the main camera's orientation and position; without one, nothing moves.
TEST_F(TransformHelpersTest, CameraHelpersFollowTheMainCameraAndWaitWithoutOne) {
    SceneObject* sign = rt.createObject("sign");
    sign->addComponent<Effects::FaceCamera>();
    SceneObject* holder = rt.createObject("holder");
    holder->transform().setLocalPosition({5, 0, 0});
    holder->transform().setLocalEulerAngles({0, 30, 0});
    SceneObject* follower = rt.createObject("follower");
    follower->transform().setParent(&holder->transform(), false);
    follower->addComponent<Effects::FollowCameraPosition>();
    rt.step();
    EXPECT_LT(near(follower->transform().position(), {5, 0, 0}), 1e-5f);
    EXPECT_LT(near(sign->transform().forward(), {0, 0, 1}), 1e-5f);

    SceneObject& camera = mainCamera({1, 8, -6}, {40, 20, 0});
    rt.step();
    EXPECT_LT(near(follower->transform().position(), {1, 8, -6}), 1e-4f);
    EXPECT_LT(near(sign->transform().forward(), camera.transform().forward()), 1e-4f);
    EXPECT_LT(near(sign->transform().up(), camera.transform().up()), 1e-4f);
}

} // namespace
