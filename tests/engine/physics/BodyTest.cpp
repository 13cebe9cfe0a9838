/*
 * Drives single rigid bodies and small groups through the physics fixture and checks how motion,
 * transforms and colliders stay in step with one another. A test builds its objects, writes state
 * through the body or the transform, calls step() where the simulation has to act on it, then
 * reads the result back. Ray queries and collider attachment are checked without a step in
 * between. The expected numbers rest on a fixed step of 0.02 s and unit boxes, whose faces lie 0.5
 * m from their centre.
 */
#include <cmath>

#include "support/PhysicsFixture.h"

#include "engine/physics/PushMode.h"
#include "engine/physics/RayHit.h"

namespace {

using coretest::near;
using engine::AxisLocks;
using engine::PushMode;
using engine::RigidBody;
using engine::SceneObject;
using physicstest::PhysicsTest;

using BodyTest = PhysicsTest;

TEST_F(BodyTest, AFallingBoxLandsOnTheGroundAndItsTransformStopsChangingWhenItSleeps) {
    ground();
    SceneObject* b = box("Box", {0.0f, 3.0f, 0.0f});
    // The version counts writes to the transform, so comparing it shows whether a step wrote the
    // pose, even where the position alone would look the same.
    const uint64_t before = b->transform().changeVersion();
    step();
    // One step of free fall from rest: v = g·dt, written back to the transform.
    EXPECT_NEAR(body(b).velocity().y, -9.81f * 0.02f, 1e-4f);
    EXPECT_LT(b->transform().position().y, 3.0f);
    EXPECT_EQ(b->transform().changeVersion(), before + 1);

    // 200 steps are 4 s. The 2.5 m fall takes about 0.7 s, and the rest leaves time to settle and
    // fall asleep.
    step(200);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(body(b).sleeping());
    const uint64_t resting = b->transform().changeVersion();
    // A sleeping body must not be written back: an unchanged version means nothing that watches
    // the transform sees a false move.
    step(10);
    EXPECT_EQ(b->transform().changeVersion(), resting);
}

TEST_F(BodyTest, CodeThatMovesADynamicBodyTeleportsIt) {
    SceneObject* b = box("Box", {0.0f, 0.0f, 0.0f});
    body(b).setUseGravity(false);
    // This step puts the body into the simulation at the origin, so the write that follows is a
    // move of a simulated body and not its starting pose.
    step();
    b->transform().setPosition({5.0f, 1.0f, 0.0f});
    // The step has to take the new transform in before it writes poses out, or the body's old pose
    // would overwrite the move.
    step();
    EXPECT_TRUE(near(body(b).position(), {5.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(near(b->transform().position(), {5.0f, 1.0f, 0.0f}));
}

TEST_F(BodyTest, AKinematicBodyFollowsItsTransformAndPushesADynamicOne) {
    ground();
    SceneObject* pusher = box("Pusher", {-2.0f, 0.5f, 0.0f});
    body(pusher).setKinematic(true);
    // The facing sides start 1 m apart, at x = -1.5 and x = -0.5, so the pusher closes the gap
    // over its first 20 moves and pushes during the rest.
    SceneObject* crate = box("Crate", {0.0f, 0.5f, 0.0f});
    step(5);
    for (int i = 0; i < 50; ++i) {
        pusher->transform().translate({0.05f, 0.0f, 0.0f});
        step();
    }
    EXPECT_TRUE(near(body(pusher).position(), pusher->transform().position()));
    // Moved 2.5 m in total: its front reached x = 1, and the crate went ahead of it.
    EXPECT_GT(crate->transform().position().x, 1.2f);
    // Nobody sets this velocity: it comes from how far the transform moved in a step, 0.05 m /
    // 0.02 s = 2.5 m/s.
    EXPECT_NEAR(body(pusher).velocity().x, 0.05f / 0.02f, 1e-3f);
}

TEST_F(BodyTest, AStaticColliderMovesWithItsObjectAndQueriesSeeItAtOnce) {
    SceneObject* wall = object("Wall", {0.0f, 0.0f, 5.0f});
    wall->addComponent<engine::BoxShape>();
    engine::RayHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The wall has a collider but no RigidBody, so the hit carries no body.
    EXPECT_EQ(hit.body, nullptr);
    wall->transform().setPosition({0.0f, 0.0f, 8.0f});
    // No step runs between the move and this ray, so the query itself must pick up the new pose: 8
    // - 0.5 = 7.5.
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    // Scale is seen too.
    wall->transform().setLocalScale({1.0f, 1.0f, 3.0f});
    // Scaled by 3 in depth, the wall reaches 1.5 m from its centre: 8 - 1.5 = 6.5.
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

TEST_F(BodyTest, CollidersOnChildrenWithoutABodyFormOneCompoundWithTheNearestBody) {
    ground();
    SceneObject* cart = object("Cart", {0.0f, 2.0f, 0.0f});
    cart->addComponent<RigidBody>()->setMass(2.0f);
    SceneObject* left = object("Left");
    left->transform().setParent(&cart->transform(), false);
    left->transform().setLocalPosition({-1.0f, 0.0f, 0.0f});
    auto* leftBox = left->addComponent<engine::BoxShape>();
    SceneObject* right = object("Right");
    right->transform().setParent(&cart->transform(), false);
    right->transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    right->addComponent<engine::BoxShape>();
    EXPECT_EQ(leftBox->attachedBody(), &body(cart));

    engine::RayHit hit;
    // The hit names the child's own collider and object, but the body is the cart's, found up the
    // hierarchy.
    ASSERT_TRUE(world().raycast({-1.0f, 10.0f, 0.0f}, {0, -1, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider, leftBox);
    EXPECT_EQ(hit.body, &body(cart));
    EXPECT_EQ(hit.object, left);

    step(150);
    // It lands level on both boxes; the children moved with it and were not written back on their own.
    EXPECT_NEAR(cart->transform().position().y, 0.5f, 0.03f);
    EXPECT_TRUE(near(left->transform().localPosition(), {-1.0f, 0.0f, 0.0f}));

    // A child moved in code moves its part of the shape.
    right->transform().setLocalPosition({3.0f, 0.0f, 0.0f});
    // The ray is aimed relative to the cart, which may have shifted a little on landing. At 3 m it
    // passes well clear of the box's old place at 1 m.
    ASSERT_TRUE(
        world().raycast({3.0f + cart->transform().position().x, 10.0f, 0.0f}, {0, -1, 0}, 100.0f, hit));
    EXPECT_EQ(hit.object, right);
}

TEST_F(BodyTest, RemovingTheBodyLeavesItsCollidersStatic) {
    SceneObject* b = box("Box", {0.0f, 5.0f, 0.0f});
    auto* shape = b->getComponent<engine::BoxShape>();
    EXPECT_NE(shape->attachedBody(), nullptr);
    rt().destroyImmediate(&body(b));
    EXPECT_EQ(shape->attachedBody(), nullptr);
    // Were the box still dynamic, these 0.2 s would drop it by about 0.2 m.
    step(10);
    EXPECT_FLOAT_EQ(b->transform().position().y, 5.0f);
}

// Each push mode, one step, gravity off: the change of velocity written in PushMode.
TEST_F(BodyTest, PushModesChangeTheVelocityAsDocumented) {
    struct Case {
        PushMode mode;
        float mass;
        glm::vec3 value;
        glm::vec3 expected; // Δv after one step of 0.02 s
    };
    // A mass other than 1 tells the modes apart: the same 10 gives 0.1 as a Force but 0.2 as an
    // Acceleration. Only those two are scaled by the step's length.
    const Case cases[] = {
        {PushMode::Force, 2.0f, {10.0f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}},        // 10 / 2 × 0.02
        {PushMode::Acceleration, 2.0f, {10.0f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.0f}}, // 10 × 0.02
        {PushMode::Impulse, 2.0f, {0.0f, 4.0f, 0.0f}, {0.0f, 2.0f, 0.0f}},       // 4 / 2
        {PushMode::VelocityChange, 2.0f, {0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SceneObject* b = box("Box", {0.0f, 0.0f, 0.0f}, c.mass);
        body(b).setUseGravity(false);
        body(b).push(c.value, c.mode);
        EXPECT_TRUE(near(body(b).velocity(), glm::vec3(0.0f))); // not before the step
        step();
        EXPECT_TRUE(near(body(b).velocity(), c.expected));
        step();
        EXPECT_TRUE(near(body(b).velocity(), c.expected)); // then forgotten
        // The next case puts its box at the same spot, and a leftover one would collide with it
        // and spoil the velocity.
        rt().destroyImmediate(b);
    }
}

TEST_F(BodyTest, ATorqueImpulseTurnsByTheInverseInertia) {
    SceneObject* b = box("Box", {0.0f, 0.0f, 0.0f}, 6.0f);
    body(b).setUseGravity(false);
    body(b).setAngularDamping(0.0f);
    // A 1 m cube of 6 kg: I = m (1² + 1²) / 12 = 1 kg·m² about each axis.
    body(b).pushTorque({0.0f, 2.0f, 0.0f}, PushMode::Impulse);
    // The impulse is not scaled by the step: 2 / 1 = 2 rad/s, where scaling by 0.02 s would give
    // 0.04.
    step();
    EXPECT_TRUE(near(body(b).angularVelocity(), {0.0f, 2.0f, 0.0f}, 1e-3f));
}

TEST_F(BodyTest, AnExplosionPushesAwayFromItsCentreFallingOffToNothingAtTheRadius) {
    SceneObject* near1 = box("Near", {1.0f, 0.0f, 0.0f}, 2.0f);
    SceneObject* far = box("Far", {0.0f, 0.0f, 5.0f}, 2.0f);
    for (SceneObject* o : {near1, far}) {
        body(o).setUseGravity(false);
        body(o).setLinearDamping(0.0f);
    }
    // At 1 m of a 4 m radius: falloff 1 − 1/4 = 0.75; Δv = 100 × 0.75 / 2 kg × 0.02 s = 0.75 m/s along +X.
    body(near1).pushExplosion(100.0f, {0.0f, 0.0f, 0.0f}, 4.0f);
    // At 5 m the plain formula gives 1 - 5/4 = -0.25, which would pull the box inward, so the
    // falloff has to stop at zero.
    body(far).pushExplosion(100.0f, {0.0f, 0.0f, 0.0f}, 4.0f);
    step();
    EXPECT_TRUE(near(body(near1).velocity(), {0.75f, 0.0f, 0.0f}));
    EXPECT_TRUE(near(body(far).velocity(), glm::vec3(0.0f)));
}

TEST_F(BodyTest, AxisLocksKeepPositionAndRotationOnTheLockedAxes) {
    ground();
    SceneObject* b = box("Box", {0.0f, 2.0f, 0.0f});
    body(b).setLocks(AxisLocks::PositionY | AxisLocks::RotationX | AxisLocks::RotationY |
                     AxisLocks::RotationZ);
    body(b).setVelocity({1.0f, 0.0f, 0.0f});
    body(b).pushTorque({5.0f, 5.0f, 5.0f}, PushMode::Impulse);
    // In 0.4 s the free X axis carries the box about 0.4 m, while an unlocked Y would have let it
    // fall by roughly 0.8 m.
    step(20);
    EXPECT_FLOAT_EQ(b->transform().position().y, 2.0f); // no fall
    EXPECT_GT(b->transform().position().x, 0.3f);
    EXPECT_TRUE(coretest::sameRotation(b->transform().rotation(), glm::quat(1, 0, 0, 0)));
}

TEST_F(BodyTest, NonFiniteStateAndBadSettingsWrittenByCodeAreRefused) {
    SceneObject* b = box("Box", {0.0f, 0.0f, 0.0f}, 2.0f);
    body(b).setUseGravity(false);
    // The one valid velocity is the baseline: the refused calls below must leave it as it is, not
    // reset it to zero.
    body(b).setVelocity({1.0f, 0.0f, 0.0f});
    body(b).setVelocity({NAN, 0.0f, 0.0f});
    body(b).setAngularVelocity({0.0f, INFINITY, 0.0f});
    body(b).push({NAN, 0.0f, 0.0f}, PushMode::Impulse);
    body(b).pushExplosion(NAN, {0, 0, 0}, 3.0f);
    body(b).setMass(0.0f);
    body(b).setMass(-1.0f);
    body(b).setMass(NAN);
    body(b).setMass(2e6f); // past the ceiling the table states
    body(b).setLinearDamping(1e30f);
    b->getComponent<engine::BoxShape>()->setSize({1.0f, 0.0f, 1.0f});
    // 3e38 is still a finite float, so a check for NaN and infinity alone would let it through;
    // the upper limit on the size refuses it.
    b->getComponent<engine::BoxShape>()->setSize({1.0f, 3e38f, 1.0f}); // a volume past a float's range
    // Three steps at the kept 1 m/s give 3 × 0.02 = 0.06 m.
    step(3);
    EXPECT_TRUE(near(body(b).velocity(), {1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(near(b->transform().position(), {0.06f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(body(b).mass(), 2.0f);
    EXPECT_EQ(body(b).linearDamping(), 0.0f);
    EXPECT_EQ(b->getComponent<engine::BoxShape>()->size(), glm::vec3(1.0f));
    // Logged once per body for the non-finite values, each refused setting on its own.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 8u);
    // The eight warnings are one shared by the four non-finite motion calls, four for the masses
    // (NaN included), one for the damping and two for the box sizes.
    EXPECT_TRUE(log.contains("Physics: refused a non-finite velocity on 'Box'"));
    EXPECT_TRUE(log.contains("Physics: refused the mass 2000000.000000 on 'Box' (it must be positive and at "
                             "most 1000000)"));
    EXPECT_TRUE(log.contains("Physics: refused the linear damping"));
    EXPECT_TRUE(log.contains(
        "Physics: refused a box size of 0.000000 (it must be positive and at most 10000) on 'Box'"));
    // The size is printed in full, and the float nearest to 3e38 begins with these digits, so
    // matching the start is enough.
    EXPECT_TRUE(log.contains("Physics: refused a box size of 3000000005"));
}

TEST_F(BodyTest, ADisabledBodyKeepsItsVelocityUntilItTakesPartAgain) {
    SceneObject* b = box("Box", {0.0f, 0.0f, 0.0f});
    body(b).setUseGravity(false);
    body(b).setVelocity({2.0f, 0.0f, 0.0f});
    step();
    body(b).setEnabled(false);
    const glm::vec3 at = b->transform().position();
    // Still taking part, the body would glide 5 × 0.02 × 2 = 0.2 m here; the position is compared
    // exactly because nothing may write it.
    step(5);
    EXPECT_EQ(b->transform().position(), at);
    body(b).setEnabled(true);
    // One step after coming back is enough to show the kept 2 m/s at work, a move of about 0.04 m.
    step();
    EXPECT_TRUE(near(body(b).velocity(), {2.0f, 0.0f, 0.0f}));
    EXPECT_GT(b->transform().position().x, at.x);
}

} // namespace
