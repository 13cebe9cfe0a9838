#include "game/Gameplay/Props/AccelerationZone.h"

#include <glm/geometric.hpp>

#include "PropScene.h"
#include "engine/core/objects/Rotation.h"
#include "game/Gameplay/MovingSphere.h"

namespace {

using Gameplay::AccelerationZone;

class AccelerationZoneTest : public props_test::PropScene {
protected:
    AccelerationZone& makeZone(float acceleration, float speed,
                               const glm::vec3& eulerDegrees = glm::vec3(0.0f)) {
        engine::SceneObject* o = zone("Zone", glm::vec3(0.0f), glm::vec3(4.0f));
        o->transform().setRotation(engine::Rotation::fromEuler(eulerDegrees));
        auto* z = o->addComponent<AccelerationZone>();
        z->acceleration = acceleration;
        z->speed = speed;
        return *z;
    }
};

// One step with a body inside the zone: the velocity along the zone's up axis after it.
TEST_F(AccelerationZoneTest, BringsTheUpwardSpeedTowardItsOwnWithinTheAccelerationLimit) {
    struct Case {
        const char* what;
        float acceleration, speed;
        glm::vec3 before; // world m/s
        glm::vec3 after;
    };
    const Case cases[] = {
        {"already at the speed", 10.0f, 10.0f, {0.0f, 10.0f, 0.0f}, {0.0f, 10.0f, 0.0f}},
        {"faster is not slowed", 10.0f, 10.0f, {1.0f, 14.0f, 0.0f}, {1.0f, 14.0f, 0.0f}},
        {"acceleration 0 sets it at once", 0.0f, 10.0f, {2.0f, -3.0f, 0.0f}, {2.0f, 10.0f, 0.0f}},
        {"at most acceleration x step", 50.0f, 10.0f, {0.0f, 0.0f, 3.0f}, {0.0f, 1.0f, 3.0f}},
        {"no overshoot near the speed", 50.0f, 10.0f, {0.0f, 9.5f, 0.0f}, {0.0f, 10.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeZone(c.acceleration, c.speed);
        engine::SceneObject* b = ball("Ball", glm::vec3(0.0f));
        steps(1); // the body joins the world
        body(b).setVelocity(c.before);
        b->transform().setPosition(glm::vec3(0.0f));
        steps(1);
        const glm::vec3 v = body(b).velocity();
        EXPECT_NEAR(v.x, c.after.x, 1e-3f);
        EXPECT_NEAR(v.y, c.after.y, 1e-3f);
        EXPECT_NEAR(v.z, c.after.z, 1e-3f);
        rt.destroyImmediate(rt.findObject("Zone"));
        rt.destroyImmediate(b);
    }
}

// A boost lane: tilted 60° about X, it pushes along its own up axis, not the world's, and leaves the
// other local axes as they were.
TEST_F(AccelerationZoneTest, ATiltedZonePushesAlongItsOwnUpAxis) {
    AccelerationZone& z = makeZone(0.0f, 8.0f, {60.0f, 0.0f, 0.0f});
    const glm::vec3 up = z.transform().up();
    ASSERT_LT(up.y, 0.6f);
    engine::SceneObject* b = ball("Ball", glm::vec3(0.0f));
    steps(2);
    const glm::vec3 v = body(b).velocity();
    EXPECT_NEAR(glm::dot(v, up), 8.0f, 1e-3f);
    EXPECT_NEAR(glm::length(v - up * 8.0f), 0.0f, 1e-3f);
}

TEST_F(AccelerationZoneTest, AColliderWithoutABodyIsLeftAlone) {
    makeZone(0.0f, 8.0f);
    engine::SceneObject* still = object("Still", glm::vec3(0.0f));
    still->addComponent<engine::SphereShape>();
    steps(3);
    EXPECT_EQ(still->transform().position(), glm::vec3(0.0f));
}

// The rolling sphere stands on the floor inside a low zone. Its ground snapping would cancel the upward
// speed every step; the zone suspends it, so the sphere leaves the ground.
TEST_F(AccelerationZoneTest, TheRollingSphereIsNotSnappedBackOntoTheGround) {
    engine::SceneObject* floor = object("Floor", {0.0f, -0.5f, 0.0f});
    floor->addComponent<engine::BoxShape>()->setSize({20.0f, 1.0f, 20.0f});
    engine::SceneObject* z = zone("Zone", {0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
    auto* push = z->addComponent<AccelerationZone>();
    push->acceleration = 0.0f;
    push->speed = 3.0f;
    engine::SceneObject* sphere = object("Sphere", {0.0f, 0.5f, 0.0f});
    sphere->setActive(false);
    sphere->addComponent<engine::RigidBody>();
    sphere->addComponent<engine::SphereShape>()->setRadius(0.5f);
    auto* movement = sphere->addComponent<Gameplay::MovingSphere>();
    sphere->setActive(true);
    steps(10);
    EXPECT_GT(sphere->transform().position().y, 0.8f);
    EXPECT_EQ(movement->State(), Gameplay::MovementState::Air);
}

} // namespace
