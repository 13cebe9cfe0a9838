/*
 * Drops, slides and ray-casts objects to check how mesh and hull shapes and surface materials
 * behave in the physics world. The shape tests build geometry from a named mesh or from wedge(),
 * then compare resting heights and hit points with values worked out from its size. The material
 * tests first check the combining rule on plain numbers, then look for its effect in the motion of
 * balls and boxes. The expected heights count from a floor whose top is at y = 0.
 */
#include <memory>

#include "support/PhysicsFixture.h"

#include "engine/core/data/Assets.h"
#include "engine/core/data/MeshLibrary.h"
#include "engine/physics/HullShape.h"
#include "engine/physics/MeshShape.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/RayHit.h"

namespace {

using engine::MaterialCombine;
using engine::PhysicsMaterial;
using engine::SceneObject;
using physicstest::PhysicsTest;

using ShapeTest = PhysicsTest;

// A ramp-like wedge made in code: a right triangle prism, 2 m along X, 1 m high, 2 m deep.
std::shared_ptr<engine::MeshData> wedge() {
    // Vertices 0 to 2 are the triangle at z = -1 and 3 to 5 its copy at z = 1. The indices give
    // the two ends, then two triangles each for the bottom, the upright side and the slope. Each
    // is wound so that the cross product of its edges points outwards: 1, 2, 5 on the slope gives
    // (2, 4, 0), up and towards +X.
    auto mesh = std::make_shared<engine::MeshData>();
    mesh->positions = {{-1, 0, -1}, {1, 0, -1}, {-1, 1, -1}, {-1, 0, 1}, {1, 0, 1}, {-1, 1, 1}};
    mesh->indices = {0, 2, 1, 3, 4, 5, 0, 1, 4, 0, 4, 3, 0, 3, 5, 0, 5, 2, 1, 2, 5, 1, 5, 4};
    return mesh;
}

TEST_F(ShapeTest, ANamedMeshIsStaticGeometryScaledWithItsObject) {
    SceneObject* floor = object("Floor", {0.0f, -0.5f, 0.0f});
    floor->transform().setLocalScale({20.0f, 1.0f, 20.0f});
    floor->addComponent<engine::MeshShape>()->setMeshName({"Cube"});
    // Lands well outside an unscaled unit cube, so it comes to rest at its radius, 0.5, only if
    // the mesh took the object's scale.
    SceneObject* b = ball("Ball", {5.0f, 2.0f, 5.0f});
    step(100);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
}

TEST_F(ShapeTest, AMeshMadeInCodeAndAHullOfIt) {
    SceneObject* ramp = object("Ramp");
    ramp->addComponent<engine::MeshShape>()->setMesh(wedge());
    engine::RayHit hit;
    // The slope falls from 1 m high at x = -1 to nothing at x = 1: at x = 0 it is half a metre high.
    ASSERT_TRUE(world().raycast({0.0f, 5.0f, 0.0f}, {0, -1, 0}, 10.0f, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_GT(hit.normal.y, 0.5f); // facing up the ray

    ground();
    SceneObject* rock = object("Rock", {5.0f, 2.0f, 0.0f});
    rock->addComponent<engine::HullShape>()->setMesh(wedge());
    rock->addComponent<engine::RigidBody>();
    step(150);
    EXPECT_NEAR(rock->transform().position().y, 0.0f, 0.03f); // its flat bottom rests on the floor
}

TEST_F(ShapeTest, AMeshUnderABodyOrWithoutAMeshTakesNoPartAndIsLogged) {
    SceneObject* moving = object("Moving", {0.0f, 0.0f, 0.0f});
    moving->addComponent<engine::MeshShape>()->setMeshName({"Cube"});
    // Without gravity the object stays at the origin, so the ray below misses because the shape is
    // absent, not because it fell away.
    moving->addComponent<engine::RigidBody>()->setUseGravity(false);
    SceneObject* empty = object("Empty", {0.0f, 0.0f, 5.0f});
    empty->addComponent<engine::HullShape>();
    step(2);
    EXPECT_TRUE(log.contains("Physics: the MeshShape of 'Moving' takes no part"));
    EXPECT_TRUE(log.contains("Physics: the HullShape of 'Empty' takes no part: it has no mesh"));
    engine::RayHit hit;
    EXPECT_FALSE(world().raycast({0.0f, 5.0f, 0.0f}, {0, -1, 0}, 10.0f, hit));
    EXPECT_FALSE(world().raycast({0.0f, 5.0f, 5.0f}, {0, -1, 0}, 10.0f, hit));
    // Given a mesh later, it takes part.
    empty->getComponent<engine::HullShape>()->setMesh(engine::MeshLibrary::builtIn("Cube"));
    EXPECT_TRUE(world().raycast({0.0f, 5.0f, 5.0f}, {0, -1, 0}, 10.0f, hit));
}

// Two materials meet: the later way of combining in the list (Average, Minimum, Multiply, Maximum) wins.
TEST(PhysicsMaterialTest, TheLaterWayOfCombiningWins) {
    struct Case {
        MaterialCombine a, b;
        float expected; // for values 0.2 and 0.8
    };
    // Multiply with Minimum gives 0.2 * 0.8 = 0.16 rather than 0.2, since Multiply is later in the
    // list.
    const Case cases[] = {
        {MaterialCombine::Average, MaterialCombine::Average, 0.5f},
        {MaterialCombine::Average, MaterialCombine::Minimum, 0.2f},
        {MaterialCombine::Multiply, MaterialCombine::Minimum, 0.16f},
        {MaterialCombine::Multiply, MaterialCombine::Maximum, 0.8f},
        {MaterialCombine::Maximum, MaterialCombine::Average, 0.8f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(PhysicsMaterial::combine(0.2f, c.a, 0.8f, c.b), c.expected);
        EXPECT_FLOAT_EQ(PhysicsMaterial::combine(0.8f, c.b, 0.2f, c.a), c.expected);
    }
}

TEST_F(ShapeTest, BouncinessAndFrictionComeFromTheMaterialsOfBothSides) {
    auto* bouncy = rt().assets().add<PhysicsMaterial>("Bouncy");
    bouncy->bounciness = 1.0f;
    bouncy->bounceCombine = MaterialCombine::Maximum;
    auto* ice = rt().assets().add<PhysicsMaterial>("Ice");
    ice->friction = 0.0f;
    ice->frictionCombine = MaterialCombine::Minimum;

    ground();
    SceneObject* dead = ball("Dead", {-3.0f, 2.0f, 0.0f});
    SceneObject* lively = ball("Lively", {3.0f, 2.0f, 0.0f});
    lively->getComponent<engine::Collider>()->setMaterial(bouncy);
    float highest = 0.0f;
    bool landed = false;
    for (int i = 0; i < 120; ++i) {
        step();
        // Latches at the first upward speed, so that the starting height of 2 m does not count as
        // the rebound.
        landed = landed || body(lively).velocity().y > 0.0f;
        if (landed) {
            highest = std::max(highest, lively->transform().position().y);
        }
    }
    EXPECT_GT(highest, 1.5f); // back up most of the way
    EXPECT_NEAR(dead->transform().position().y, 0.5f, 0.02f);

    // A box on ice keeps sliding; on the default material it stops.
    SceneObject* slider = box("Slider", {0.0f, 0.5f, 4.0f});
    slider->getComponent<engine::Collider>()->setMaterial(ice);
    SceneObject* stopper = box("Stopper", {0.0f, 0.5f, -4.0f});
    // Lets both boxes settle on the floor, so friction acts from the moment they are pushed.
    step(5);
    body(slider).setVelocity({3.0f, 0.0f, 0.0f});
    body(stopper).setVelocity({3.0f, 0.0f, 0.0f});
    step(30);
    EXPECT_NEAR(body(slider).velocity().x, 3.0f, 0.05f);
    EXPECT_NEAR(body(stopper).velocity().x, 0.0f, 0.05f);
}

} // namespace
