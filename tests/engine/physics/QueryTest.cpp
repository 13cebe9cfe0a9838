/*
 * Covers rays, sphere overlaps and their layer and trigger filters against a row of colliders
 * along +Z. The fixture's colliders have no RigidBody, so tests that need a moving body add their
 * own. Several tests query without stepping first, which requires the world to take in scene
 * changes at query time. Result vectors are reused between calls, and each call replaces what they
 * held.
 */
#include "support/PhysicsFixture.h"

#include "engine/physics/RayHit.h"
#include "engine/physics/TriggerQuery.h"

namespace {

using coretest::near;
using engine::LayerSet;
using engine::RayHit;
using engine::SceneObject;
using engine::TriggerQuery;
using physicstest::PhysicsTest;

class QueryTest : public PhysicsTest {
protected:
    // Boxes of 1 m at z = 3, 6 and 9 (layers 0, 1, 2) and a trigger box at z = 1.5 on layer 3.
    QueryTest() {
        for (int i = 0; i < 3; ++i) {
            // One layer per box lets a mask pick out a single box; the near faces lie at z = 2.5,
            // 5.5 and 8.5.
            SceneObject* o =
                object("Box" + std::to_string(i), {0.0f, 0.0f, 3.0f * static_cast<float>(i + 1)});
            o->addComponent<engine::BoxShape>();
            o->setLayer(i);
        }
        SceneObject* t = object("Trigger", {0.0f, 0.0f, 1.5f});
        t->addComponent<engine::BoxShape>()->setTrigger(true);
        t->setLayer(3);
    }
};

TEST_F(QueryTest, ARayFindsTheClosestHitWithItsPointNormalDistanceAndObject) {
    RayHit hit;
    // The direction has length 2 on purpose. From z = -1 to the face at 2.5 is 3.5 m, whereas a
    // distance counted in direction lengths would be 1.75.
    ASSERT_TRUE(world().raycast({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 2.0f}, 100.0f, hit, LayerSet::All,
                                TriggerQuery::Ignore));
    EXPECT_EQ(hit.object, rt().findObject("Box0"));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f); // the direction is normalised
    EXPECT_TRUE(near(hit.point, {0.0f, 0.0f, 2.5f}, 1e-3f));
    EXPECT_TRUE(near(hit.normal, {0.0f, 0.0f, -1.0f}, 1e-3f));
    // Box0 has a collider but no RigidBody, so a hit can name an object while its body is null.
    EXPECT_EQ(hit.body, nullptr);
    // Too short a ray hits nothing.
    EXPECT_FALSE(
        world().raycast({0.0f, 0.0f, -1.0f}, {0, 0, 1}, 3.0f, hit, LayerSet::All, TriggerQuery::Ignore));
}

TEST_F(QueryTest, MasksAndTheTriggerChoiceDecideWhatIsHit) {
    struct Case {
        LayerSet mask;
        TriggerQuery triggers;
        const char* expected; // nullptr: no hit
    };
    // The ray starts in front of the trigger, so the trigger wins whenever mask and choice admit
    // it. Layer 3 holds nothing else, which is why ignoring triggers there leaves no hit.
    const Case cases[] = {
        {LayerSet::All, TriggerQuery::UseSetting, "Trigger"}, // the setting hits triggers by default
        {LayerSet::All, TriggerQuery::Hit, "Trigger"},
        {LayerSet::All, TriggerQuery::Ignore, "Box0"},
        {engine::layerBit(1) | engine::layerBit(2), TriggerQuery::Hit, "Box1"},
        {engine::layerBit(3), TriggerQuery::Ignore, nullptr},
        {LayerSet::None, TriggerQuery::Hit, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected ? c.expected : "nothing");
        RayHit hit;
        const bool found = world().raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, c.mask, c.triggers);
        // Must stop the test on a mismatch: an unexpected hit would otherwise compare a name with
        // a null string.
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.object->name(), c.expected);
        }
    }
}

TEST_F(QueryTest, AllHitsComeNearestFirstOncePerCollider) {
    // Starts with one stale entry, so a count of 4 rather than 5 shows that the call replaces the
    // contents instead of appending.
    std::vector<RayHit> hits(1);
    EXPECT_EQ(world().raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, hits), 4u);
    ASSERT_EQ(hits.size(), 4u);
    const char* order[] = {"Trigger", "Box0", "Box1", "Box2"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(hits[i].object->name(), order[i]);
    }
    EXPECT_LT(hits[1].distance, hits[2].distance);
    EXPECT_EQ(world().raycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, hits, engine::layerBit(2)), 1u);
    EXPECT_EQ(hits[0].object->name(), "Box2");
}

TEST_F(QueryTest, AZeroOrNonFiniteRayHitsNothing) {
    // None of these can be normalised to a usable direction: one has no length, the others a NaN
    // or infinite component.
    const glm::vec3 directions[] = {glm::vec3(0.0f), {NAN, 0.0f, 1.0f}, {0.0f, INFINITY, 0.0f}};
    for (const glm::vec3& d : directions) {
        RayHit hit;
        std::vector<RayHit> hits;
        EXPECT_FALSE(world().raycast({0, 0, 0}, d, 100.0f, hit));
        EXPECT_EQ(world().raycastAll({0, 0, 0}, d, 100.0f, hits), 0u);
    }
    RayHit hit;
    EXPECT_FALSE(world().raycast({NAN, 0, 0}, {0, 0, 1}, 100.0f, hit));
    EXPECT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, INFINITY, hit)); // an endless ray is fine
}

TEST_F(QueryTest, ASphereFindsOverlappingCollidersInCreationOrder) {
    // Made far side first, so that creation order and distance disagree.
    SceneObject* far = object("Far", {0.0f, 10.0f, 1.2f});
    far->addComponent<engine::SphereShape>();
    // At y = 10 these shapes are out of reach of the fixture's boxes, so the counts below concern
    // them alone.
    SceneObject* close = object("Close", {0.0f, 10.0f, 0.0f});
    close->addComponent<engine::BoxShape>();
    SceneObject* capsule = object("Capsule", {0.0f, 10.0f, -1.4f});
    capsule->addComponent<engine::CapsuleShape>()->setDirection(engine::CapsuleDirection::Z);
    SceneObject* out = object("Out", {0.0f, 10.0f, 3.0f});
    out->addComponent<engine::SphereShape>();
    std::vector<engine::Collider*> found;
    // Sorted by centre distance the order would be Close (0), Far (1.2), Capsule (1.4), so finding
    // Far first rules that out.
    ASSERT_EQ(world().overlapSphere({0.0f, 10.0f, 0.0f}, 1.0f, found), 3u);
    EXPECT_EQ(&found[0]->sceneObject(), far);
    EXPECT_EQ(&found[1]->sceneObject(), close);
    EXPECT_EQ(&found[2]->sceneObject(), capsule);
    // Layers and triggers filter it like rays.
    close->setLayer(5);
    EXPECT_EQ(world().overlapSphere({0.0f, 10.0f, 0.0f}, 1.0f, found, ~engine::layerBit(5)), 2u);
    // The trigger spans z = 1 to 2 and Box0 begins at 2.5, so this small sphere can touch only the
    // trigger.
    EXPECT_EQ(world().overlapSphere({0.0f, 0.0f, 1.5f}, 0.1f, found, LayerSet::All, TriggerQuery::Ignore),
              0u);
    EXPECT_EQ(world().overlapSphere({0.0f, 0.0f, 1.5f}, 0.1f, found), 1u);
}

TEST_F(QueryTest, QueriesSeeBodiesAddedMovedAndRemovedSinceTheLastStep) {
    // Lets the world settle the fixture first; the add, move and removal below then all happen
    // with no further step.
    step();
    SceneObject* b = box("Body", {0.0f, 0.0f, 0.5f});
    RayHit hit;
    ASSERT_TRUE(world().raycast({0, 0, -5}, {0, 0, 1}, 100.0f, hit, LayerSet::All, TriggerQuery::Ignore));
    EXPECT_EQ(hit.body, &body(b));
    // The near face is now at z = -2.5, which is 2.5 m from the ray's start at -5; the old pose
    // would give 5 m.
    b->transform().setPosition({0.0f, 0.0f, -2.0f});
    ASSERT_TRUE(world().raycast({0, 0, -5}, {0, 0, 1}, 100.0f, hit, LayerSet::All, TriggerQuery::Ignore));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    // Removed at once rather than at a later step, so the next ray must pass through to Box0.
    rt().destroyImmediate(b);
    ASSERT_TRUE(world().raycast({0, 0, -5}, {0, 0, 1}, 100.0f, hit, LayerSet::All, TriggerQuery::Ignore));
    EXPECT_EQ(hit.object->name(), "Box0");
}

TEST_F(QueryTest, RaysSeeWhereBodiesAreAfterTheStep) {
    SceneObject* b = box("Falling", {0.0f, 20.0f, -10.0f});
    body(b).setVelocity({0.0f, -50.0f, 0.0f});
    step();
    RayHit hit;
    // Moved a metre down in the step: the ray at its new height finds it.
    ASSERT_TRUE(world().raycast({0.0f, b->transform().position().y, -20.0f}, {0, 0, 1}, 100.0f, hit));
    // A world still holding the old pose would have the box at y = 19.5 to 20.5, and a ray near 19
    // would miss it.
    EXPECT_EQ(hit.object, b);
}

} // namespace
