/*
 * Moves kinematic balls in and out of a trigger cube and checks when the zone reports its first
 * entry and its last exit. A move takes effect at the next physics step, the zone updates its
 * count, and its two events call a listener by name, which records them as strings. Every test
 * takes those strings through heard(), which also empties the record, so the order of the checks
 * matters. The zone's enabled flag is expected to follow whether anyone is inside.
 */
#include "game/Gameplay/Enemy/DetectionZone.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/SphereShape.h"
#include "support/EnemySceneTest.h"

namespace {

using Gameplay::DetectionZone;

// Hears the zone's events through their bound calls, as a level's listener would.
class ZoneListener : public engine::Component {
    ENGINE_TYPE_INLINE(ZoneListener, engine::Component)

public:
    std::vector<std::string> heard;
    void Entered() { heard.emplace_back("enter"); }
    void Left() { heard.emplace_back("exit"); }
    static void describe(engine::TypeBuilder<ZoneListener>& t) {
        // The bound calls in the fixture find these operations by their string names, so the two
        // spellings have to match.
        t.operation("Entered", &ZoneListener::Entered);
        t.operation("Left", &ZoneListener::Left);
    }
};

// A 4 m trigger cube at the origin, high above the floor, with its listener; visitors are kinematic balls
// that start far outside and are moved in and out.
class DetectionZoneTest : public EnemySceneTest {
protected:
    DetectionZoneTest() {
        // The bound calls below refer to the listener's type by name, so the type is asked for
        // before any of them is set up.
        ZoneListener::staticType();
        engine::SceneObject* l = rt.createObject("Listener");
        listener = l->addComponent<ZoneListener>();
        zoneObject = rt.createObject("Zone");
        zoneObject->transform().setPosition(kInside);
        auto* shape = zoneObject->addComponent<engine::BoxShape>();
        shape->setSize({4.0f, 4.0f, 4.0f});
        shape->setTrigger(true);
        zone = zoneObject->addComponent<DetectionZone>();
        zone->onFirstEnter.calls.push_back({l, "ZoneListener", "Entered", std::nullopt});
        zone->onLastExit.calls.push_back({l, "ZoneListener", "Left", std::nullopt});
    }
    engine::SceneObject* visitor(const char* name) {
        engine::SceneObject* o = rt.createObject(name);
        o->transform().setPosition(kOutside);
        // Kinematic bodies are not pulled down by gravity, so a visitor stays where the test puts
        // it.
        o->addComponent<engine::RigidBody>()->setKinematic(true);
        o->addComponent<engine::SphereShape>()->setRadius(0.25f);
        return o;
    }
    static void moveTo(engine::SceneObject* o, const glm::vec3& at) { o->transform().setPosition(at); }
    std::vector<std::string> heard() {
        std::vector<std::string> out;
        // Swapping with an empty vector hands over the events and clears the record, so each check
        // sees just what came since the one before.
        out.swap(listener->heard);
        return out;
    }

    static constexpr glm::vec3 kInside{0.0f, 20.0f, 0.0f};
    // The cube reaches 2 m from its centre, so a ball of radius 0.25 placed 30 m away is well
    // clear of it.
    static constexpr glm::vec3 kOutside{30.0f, 20.0f, 0.0f};
    ZoneListener* listener = nullptr;
    engine::SceneObject* zoneObject = nullptr;
    DetectionZone* zone = nullptr;
    using Events = std::vector<std::string>;
};

TEST_F(DetectionZoneTest, TheFirstEntryAndTheLastExitAreReportedOnceWhileTheZoneStartsDisabled) {
    engine::SceneObject* a = visitor("A");
    engine::SceneObject* b = visitor("B");
    frames(1);
    EXPECT_FALSE(zone->enabled()) << "it waits disabled, and still hears the trigger";

    moveTo(a, kInside);
    frames(1);
    EXPECT_EQ(heard(), Events{"enter"});
    EXPECT_TRUE(zone->enabled());
    // At x = 1 the ball ends at 1.25, inside the cube's face at 2, and does not overlap the first
    // ball, which ends at 0.25.
    moveTo(b, kInside + glm::vec3(1.0f, 0.0f, 0.0f));
    frames(1);
    EXPECT_EQ(heard(), Events{}) << "a second visitor is no first entry";
    EXPECT_EQ(zone->count(), 2);

    moveTo(a, kOutside);
    frames(1);
    EXPECT_EQ(heard(), Events{}) << "one is still inside";
    moveTo(b, kOutside);
    frames(1);
    EXPECT_EQ(heard(), Events{"exit"});
    EXPECT_EQ(zone->count(), 0);
    EXPECT_FALSE(zone->enabled());

    // And again from the start.
    moveTo(b, kInside);
    // The zone has been emptied, so the count rises from 0 again and the same visitor is a new
    // first entry.
    frames(1);
    EXPECT_EQ(heard(), Events{"enter"});
}

TEST_F(DetectionZoneTest, ADestroyedOrDeactivatedVisitorLeavesTheListByTheNextStep) {
    engine::SceneObject* a = visitor("A");
    engine::SceneObject* b = visitor("B");
    moveTo(a, kInside);
    moveTo(b, kInside);
    frames(1);
    // Both entered within the same step, and that still makes a single report.
    ASSERT_EQ(heard(), Events{"enter"});
    ASSERT_EQ(zone->count(), 2);

    rt.destroy(a);
    frames(2);
    EXPECT_EQ(zone->count(), 1);
    EXPECT_EQ(heard(), Events{}) << "the other one is still inside";

    // The ball never moves out of the cube: being switched off has to count as leaving, and as it
    // is the last one, the exit is reported.
    b->setActive(false);
    frames(1);
    EXPECT_EQ(zone->count(), 0);
    EXPECT_EQ(heard(), Events{"exit"});
    EXPECT_FALSE(zone->enabled());
}

TEST_F(DetectionZoneTest, DeactivatingTheZoneForgetsItsVisitorsAndReportsTheExitOnce) {
    engine::SceneObject* a = visitor("A");
    moveTo(a, kInside);
    frames(1);
    ASSERT_EQ(heard(), Events{"enter"});

    zoneObject->setActive(false);
    // No frame runs in between, so the exit has to be reported during setActive(false) itself. The
    // two frames further down show that it is not repeated.
    EXPECT_EQ(heard(), Events{"exit"});
    EXPECT_EQ(zone->count(), 0);
    frames(2);
    EXPECT_EQ(heard(), Events{});

    // Back on with the visitor still inside: a new first entry.
    zoneObject->setActive(true);
    frames(2);
    EXPECT_EQ(heard(), Events{"enter"});
    EXPECT_EQ(zone->count(), 1);
}

} // namespace
