/*
 * Checks that the broadcaster turns physics notifications on its object into bound events carrying
 * the right argument. load() writes and loads a scene with a probe, a zone and a wall, whose bound
 * calls name the probe's operations by string; a test then places a ball, steps the runtime and
 * reads the strings and the last report the probe kept. The physics listener on the same objects
 * keeps its own record in the same format, so the two can be compared directly. The last test
 * instead expects loading to fail when an operation's parameter does not fit the event.
 */
#include "game/Gameplay/Props/TriggerEventBroadcaster.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "PropScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/data/Assets.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/ContactReport.h"
#include "support/PhysicsFixture.h"

namespace {

// Writes what the broadcasters hand on as the physics test listener writes what it hears:
// "<receiving object>.<callback>(<other object>)". The trigger calls come from "Zone"; the contact calls
// name the receiving side from the report.
class RelayProbe : public engine::Component {
    ENGINE_TYPE_INLINE(RelayProbe, engine::Component)

public:
    std::vector<std::string> heard;
    // Overwritten by begin, stay and end alike, so it holds whichever contact call came last.
    engine::ContactReport lastContact;

    void Enter(engine::Collider* c) { trigger("OnTriggerBegin", c); }
    void Stay(engine::Collider* c) { trigger("OnTriggerStay", c); }
    void Exit(engine::Collider* c) { trigger("OnTriggerEnd", c); }
    void Hit(engine::ContactReport r) { contact("OnContactBegin", std::move(r)); }
    void Touch(engine::ContactReport r) { contact("OnContactStay", std::move(r)); }
    void Leave(engine::ContactReport r) { contact("OnContactEnd", std::move(r)); }

    // These names are the strings that call() puts into scene data, so a renamed operation shows
    // up as a failed load, not as a build error.
    static void describe(engine::TypeBuilder<RelayProbe>& t) {
        t.operation("Enter", &RelayProbe::Enter)
            .operation("Stay", &RelayProbe::Stay)
            .operation("Exit", &RelayProbe::Exit)
            .operation("Hit", &RelayProbe::Hit)
            .operation("Touch", &RelayProbe::Touch)
            .operation("Leave", &RelayProbe::Leave);
    }

private:
    // A trigger event hands over the other collider alone, so the receiving side cannot be read
    // from it and is written as "Zone".
    void trigger(const char* callback, engine::Collider* c) {
        heard.push_back(std::string("Zone.") + callback + "(" + (c ? c->sceneObject().name() : "null") + ")");
    }
    // Both names have to be read before the report is moved into lastContact. A handle that yields
    // null is written as "null", so a lost object appears as a text mismatch, not a crash.
    void contact(const char* callback, engine::ContactReport r) {
        const engine::Collider* own = r.thisCollider.get();
        const engine::SceneObject* other = r.object.get();
        heard.push_back((own ? own->sceneObject().name() : "null") + "." + callback + "(" +
                        (other ? other->name() : "null") + ")");
        lastContact = std::move(r);
    }
};

// One bound call as JSON: ("Probe", "RelayProbe", "Hit") gives {"object": "Probe", "component":
// "RelayProbe", "operation": "Hit"}. Nothing is escaped, so the arguments must hold no quotes or
// backslashes.
std::string call(const char* object, const char* component, const char* operation) {
    return std::string(R"({"object": ")") + object + R"(", "component": ")" + component +
           R"(", "operation": ")" + operation + R"("})";
}

// A trigger zone and a wall, each with a broadcaster wired in scene data to a probe (and the zone's
// entry also to its own audio source's play, which takes no argument), and the physics test listener on
// both as the record of what the engine told them.
class TriggerEventBroadcasterTest : public props_test::PropScene {
protected:
    // The listener's record outlives the fixture, so it is emptied here and again in the
    // destructor to keep one test's entries out of the next. Both types are touched before any
    // load because the scene names them by string.
    TriggerEventBroadcasterTest() {
        physicstest::heard() = {};
        physicstest::Listener::staticType();
        RelayProbe::staticType();
    }
    ~TriggerEventBroadcasterTest() override { physicstest::heard() = {}; }

    // `zoneEvents` is a complete JSON object, braces included, used as the zone broadcaster's
    // fields; "{}" binds nothing. The wall's three bindings are fixed. Returns false when no scene
    // comes back.
    bool load(const std::string& zoneEvents) {
        const std::string wallEvents = R"({"CollisionEnter": [)" + call("Probe", "RelayProbe", "Hit") +
                                       R"(], "CollisionStay": [)" + call("Probe", "RelayProbe", "Touch") +
                                       R"(], "CollisionExit": [)" + call("Probe", "RelayProbe", "Leave") +
                                       "]}";
        app.write("scenes/Relay.json", R"({"objects": [
            {"name": "Probe", "components": [{"type": "RelayProbe"}]},
            {"name": "Zone", "components": [{"type": "BoxShape", "fields": {"size": [2, 2, 2], "trigger": true}},
                {"type": "AudioSource"}, {"type": "Listener"},
                {"type": "TriggerEventBroadcaster", "fields": )" +
                                           zoneEvents + R"(}]},
            {"name": "Wall", "position": [4, 0, 0], "components": [{"type": "BoxShape"}, {"type": "Listener"},
                {"type": "TriggerEventBroadcaster", "fields": )" +
                                           wallEvents + R"(}]}]})");
        rt.setBuildList({"scenes/Relay.json"});
        return rt.loadScene(0) != nullptr;
    }
    std::string logText() const { return ::testing::PrintToString(log.texts()); }
};

TEST_F(TriggerEventBroadcasterTest, HandsEveryNotificationToTheEventOfItsName) {
    ASSERT_TRUE(load(R"({"TriggerEnter": [)" + call("Probe", "RelayProbe", "Enter") + ", " +
                     call("Zone", "AudioSource", "play") + R"(], "TriggerStay": [)" +
                     call("Probe", "RelayProbe", "Stay") + R"(], "TriggerExit": [)" +
                     call("Probe", "RelayProbe", "Exit") + "]}"))
        << logText();
    auto* clip = rt.assets().add<engine::AudioClip>("RelayTestClip");
    clip->setSamples(std::vector<float>(64, 0.0f));
    auto* sound = rt.findObject("Zone")->getComponent<engine::AudioSource>();
    sound->clip = clip;
    auto& probe = *rt.findObject("Probe")->getComponent<RelayProbe>();

    // Through the zone, against the wall, and away.
    engine::SceneObject* b = ball("Ball", glm::vec3(0.0f));
    steps(3);
    // With radius 0.5 the ball now spans x = 2.6 to 3.6: clear of the zone, which ends at 1, and
    // 0.1 into the wall, whose face is at 3.5. One move ends the trigger and begins the contact.
    b->transform().setPosition({3.1f, 0.0f, 0.0f});
    body(b).setVelocity({1.0f, 0.0f, 0.0f});
    steps(3);
    b->transform().setPosition({0.0f, 30.0f, 0.0f});
    body(b).setVelocity(glm::vec3(0.0f));
    steps(2);

    const std::vector<std::string> engineSaid = physicstest::heard().take();
    // Comparing the two records proves little if the engine reported nothing, so the last
    // notification of each kind must be present first.
    ASSERT_THAT(engineSaid, ::testing::Contains("Zone.OnTriggerEnd(Ball)"));
    ASSERT_THAT(engineSaid, ::testing::Contains("Wall.OnContactEnd(Ball)"));
    EXPECT_EQ(probe.heard, engineSaid);
    // Play is bound to TriggerEnter alone; the steps spent inside the zone must not start it
    // again.
    EXPECT_EQ(sound->playCount(), 1);
    // The report is the contact, kept: the last one is the end, without points.
    EXPECT_EQ(probe.lastContact.object.get(), b);
    EXPECT_TRUE(probe.lastContact.points.empty());
    EXPECT_FALSE(log.contains("Bound event:")) << logText();
}

TEST_F(TriggerEventBroadcasterTest, AContactReportCarriesThePointsAndTheOtherBody) {
    // With no zone events bound, the probe can hear the wall only.
    ASSERT_TRUE(load("{}")) << logText();
    auto& probe = *rt.findObject("Probe")->getComponent<RelayProbe>();
    engine::SceneObject* b = ball("Ball", {3.05f, 0.0f, 0.0f});
    body(b).setVelocity({1.0f, 0.0f, 0.0f});
    // A single step gives the begin without a stay after it, which would replace lastContact.
    steps(1);
    ASSERT_EQ(probe.heard, std::vector<std::string>{"Wall.OnContactBegin(Ball)"});
    const engine::ContactReport& r = probe.lastContact;
    EXPECT_EQ(r.body.get(), &body(b));
    EXPECT_EQ(r.collider.get(), b->getComponent<engine::SphereShape>());
    ASSERT_FALSE(r.points.empty());
    // From the ball toward the wall.
    EXPECT_NEAR(r.points[0].normal.x, 1.0f, 1e-3f);
    // The ball reaches 3.55 and the wall's face is at 3.5, so the tolerance covers the overlap.
    EXPECT_NEAR(r.points[0].point.x, 3.5f, 0.05f);
}

// What the events hand decides which operations scene data may bind to them.
TEST_F(TriggerEventBroadcasterTest, SceneDataBindsOnlyOperationsThatTakeWhatTheEventHands) {
    // The first two cases cross the argument types, a contact operation on a trigger event and the
    // reverse. The third binds operations without a parameter, which fit either kind of event.
    const struct {
        std::string events;
        const char* error; // after "field '...': call 1: "; "" loads
    } cases[] = {
        {R"({"TriggerEnter": [)" + call("Probe", "RelayProbe", "Hit") + "]}",
         "field 'TriggerEnter': call 1: RelayProbe.Hit takes one argument (Record ContactReport) and the "
         "event "
         "hands it a Collider"},
        {R"({"CollisionEnter": [)" + call("Probe", "RelayProbe", "Enter") + "]}",
         "field 'CollisionEnter': call 1: RelayProbe.Enter takes one argument (ObjectRef to Collider) and "
         "the "
         "event hands it a ContactReport record"},
        {R"({"TriggerStay": [)" + call("Zone", "AudioSource", "play") + R"(], "CollisionStay": [)" +
             call("Zone", "AudioSource", "stop") + "]}",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events);
        const bool fine = std::string(c.error).empty();
        EXPECT_EQ(load(c.events), fine) << logText();
        if (!fine) {
            EXPECT_TRUE(log.contains(std::string("component 'TriggerEventBroadcaster': ") + c.error))
                << logText();
        }
        // Clears the case's objects so the next load's names cannot resolve to old ones; a refused
        // load may have left none, hence the null check.
        for (const char* name : {"Probe", "Zone", "Wall"}) {
            if (auto* o = rt.findObject(name)) {
                rt.destroyImmediate(o);
            }
        }
        // Otherwise an error logged by an earlier case could satisfy a later check.
        log.clear();
    }
}

} // namespace
