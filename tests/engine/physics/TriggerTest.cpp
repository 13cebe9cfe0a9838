#include "support/PhysicsFixture.h"

#include "engine/core/objects/Handle.h"
#include "engine/physics/RayHit.h"

namespace {

using engine::SceneObject;
using physicstest::heard;
using physicstest::Listener;
using physicstest::PhysicsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TriggerTest : public PhysicsTest {
protected:
    // A static trigger box of 4 m around the origin, heard as "Zone".
    SceneObject* zone() {
        SceneObject* z = object("Zone");
        auto* shape = z->addComponent<engine::BoxShape>();
        shape->setSize(glm::vec3(4.0f));
        shape->setTrigger(true);
        z->addComponent<Listener>();
        return z;
    }
    // A still ball in the middle of the zone, gravity off, heard as "Ball".
    SceneObject* ballInside() {
        SceneObject* b = ball("Ball", {0.0f, 0.0f, 0.0f});
        body(b).setUseGravity(false);
        b->addComponent<Listener>();
        return b;
    }
};

TEST_F(TriggerTest, ABodyPassingThroughAZoneBeginsStaysAndEnds) {
    zone();
    SceneObject* b = ball("Ball", {-3.0f, 0.0f, 0.0f});
    body(b).setUseGravity(false);
    body(b).setLinearDamping(0.0f);
    body(b).setVelocity({10.0f, 0.0f, 0.0f});
    b->addComponent<Listener>();
    std::vector<std::string> all;
    for (int i = 0; i < 60; ++i) {
        step();
        for (auto& e : take()) {
            all.push_back(e);
        }
    }
    ASSERT_GE(all.size(), 6u);
    EXPECT_THAT(std::vector<std::string>(all.begin(), all.begin() + 4),
                ElementsAre("Zone.OnTriggerBegin(Ball)", "Ball.OnTriggerBegin(Zone)",
                            "Zone.OnTriggerStay(Ball)", "Ball.OnTriggerStay(Zone)"));
    EXPECT_THAT(std::vector<std::string>(all.end() - 2, all.end()),
                ElementsAre("Zone.OnTriggerEnd(Ball)", "Ball.OnTriggerEnd(Zone)"));
    // The trigger does not stop it.
    EXPECT_GT(b->transform().position().x, 3.0f);
}

// However a collider stops taking part while inside, the zone hears the end at once, so a list of
// what is inside never holds a dead entry; the collider's own side hears it unless it is being destroyed.
TEST_F(TriggerTest, AColliderThatStopsTakingPartInsideEndsAtOnceOnBothSides) {
    struct Case {
        const char* name;
        std::function<void(engine::Runtime&, SceneObject*)> stop;
        std::vector<std::string> heardAtOnce;
        std::vector<std::string> heardAfterTheFrame;
    };
    const std::vector<Case> cases = {
        {"disabled",
         [](engine::Runtime&, SceneObject* b) { b->getComponent<engine::Collider>()->setEnabled(false); },
         {"Zone.OnTriggerEnd(Ball)", "Ball.OnTriggerEnd(Zone)"},
         {}},
        {"deactivated",
         [](engine::Runtime&, SceneObject* b) { b->setActive(false); },
         {"Zone.OnTriggerEnd(Ball)", "Ball.OnTriggerEnd(Zone)"},
         {}},
        {"destroyed",
         [](engine::Runtime& rt, SceneObject* b) { rt.destroy(b); },
         {},
         // Destruction takes effect at the end of the frame, after that frame's step.
         {"Zone.OnTriggerStay(Ball)", "Zone.OnTriggerEnd(Ball)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* z = zone();
        SceneObject* b = ballInside();
        const engine::Handle<SceneObject> held(b);
        step();
        EXPECT_THAT(take(), ElementsAre("Zone.OnTriggerBegin(Ball)", "Ball.OnTriggerBegin(Zone)"));
        c.stop(rt(), b);
        EXPECT_EQ(take(), c.heardAtOnce);
        step();
        EXPECT_EQ(take(), c.heardAfterTheFrame);
        step();
        EXPECT_THAT(take(), IsEmpty());
        rt().destroyImmediate(z);
        if (held) {
            rt().destroyImmediate(held.get());
        }
    }
}

TEST_F(TriggerTest, AColliderAddedInOnTriggerBeginTakesPartFromTheNextQuery) {
    zone();
    ballInside();
    SceneObject* made = nullptr;
    heard().react = [&](Listener& l, std::string_view callback, engine::Collider&) {
        if (l.who() == "Zone" && callback == "OnTriggerBegin" && !made) {
            made = object("Made", {0.0f, 0.0f, 10.0f});
            made->addComponent<engine::BoxShape>();
        }
    };
    step();
    ASSERT_NE(made, nullptr);
    engine::RayHit hit;
    ASSERT_TRUE(world().raycast({0.0f, 0.0f, 20.0f}, {0, 0, -1}, 100.0f, hit));
    EXPECT_EQ(hit.object, made);
    step(2);
}

// Triggers report what moves: at least one side belongs to a body. A static trigger overlapping static
// geometry or another static trigger hears nothing; a body's own triggers ride with it.
TEST_F(TriggerTest, OnlyPairsWithABodyReport) {
    zone();
    SceneObject* wall = object("Wall");
    wall->addComponent<engine::BoxShape>();
    wall->addComponent<Listener>();
    SceneObject* other = object("OtherZone");
    auto* t = other->addComponent<engine::SphereShape>();
    t->setTrigger(true);
    other->addComponent<Listener>();
    step(3);
    EXPECT_THAT(take(), IsEmpty());

    SceneObject* carrier = ball("Carrier", {10.0f, 0.0f, 0.0f});
    body(carrier).setUseGravity(false);
    SceneObject* sensor = object("Sensor");
    sensor->transform().setParent(&carrier->transform(), false);
    auto* sensorShape = sensor->addComponent<engine::SphereShape>();
    sensorShape->setTrigger(true);
    sensorShape->setRadius(2.0f);
    sensor->addComponent<Listener>();
    EXPECT_EQ(sensorShape->attachedBody(), &body(carrier));
    step();
    EXPECT_THAT(take(), IsEmpty()); // its own body's collider does not count
    carrier->transform().setPosition({0.0f, 0.0f, 0.0f});
    step(2);
    const auto entries = take();
    EXPECT_THAT(entries, ::testing::Contains("Sensor.OnTriggerBegin(Wall)"));
    EXPECT_THAT(entries, ::testing::Contains("Zone.OnTriggerBegin(Sensor)"));
    EXPECT_THAT(entries, ::testing::Contains("OtherZone.OnTriggerBegin(Sensor)"));
}

} // namespace
