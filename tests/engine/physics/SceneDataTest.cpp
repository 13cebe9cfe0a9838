/*
 * Writes scene and settings JSON into the test's data folder, has the runtime load it, and checks
 * the outcome: objects with the given values, or a refusal whose log message names the bad field.
 * Scene tests overwrite one Level.json and load it as build index 0. The settings test builds a
 * new runtime per case, since the file must be on disk before the runtime is constructed. Each
 * refusal case clears the log before loading, so a match comes from that case alone.
 */
#include <fstream>

#include "support/PhysicsFixture.h"

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Scene.h"
#include "engine/physics/PhysicsSettings.h"

namespace {

using physicstest::PhysicsTest;

class SceneDataTest : public PhysicsTest {
protected:
    // The text goes straight between the array's brackets, so it must be comma-separated component
    // objects without brackets of their own. A refused scene returns null.
    engine::Scene* load(const std::string& components) {
        std::filesystem::create_directories(data.path() / "scenes");
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before loadScene reads it.
        std::ofstream(data.path() / "scenes" / "Level.json")
            << R"({"objects": [{"name": "Thing", "position": [0, 3, 0], "components": [)" << components
            << "]}]}";
        rt().setBuildList({"scenes/Level.json"});
        return rt().loadScene(0);
    }
};

TEST_F(SceneDataTest, BodiesAndShapesComeFromSceneDataAndBadSizesAreRefusedAtLoad) {
    ASSERT_NE(load(R"({"type": "SphereShape", "fields": {"radius": 0.25}},
                      {"type": "RigidBody", "fields": {"mass": 3, "locks": ["PositionX", "RotationY"]}})"),
              nullptr);
    engine::SceneObject* thing = rt().findObject("Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_FLOAT_EQ(body(thing).mass(), 3.0f);
    EXPECT_TRUE(engine::has(body(thing).locks(), engine::AxisLocks::RotationY));
    // Nothing lies beneath the ball, and locking PositionX leaves Y free, so a few steps of
    // gravity take it below its starting height of 3.
    step(5);
    EXPECT_LT(thing->transform().position().y, 3.0f);

    // component and fields; what the refusal says
    const std::pair<const char*, const char*> bad[] = {
        {R"({"type": "RigidBody", "fields": {"mass": 0}})", "field 'mass': must be positive"},
        {R"({"type": "BoxShape", "fields": {"size": [1, -1, 1]}})", "field 'size': must be positive"},
        {R"({"type": "CapsuleShape", "fields": {"radius": 0}})", "field 'radius': must be positive"},
        // Positive and finite, and past what the solver's arithmetic takes (the volume is infinite).
        {R"({"type": "SphereShape", "fields": {"radius": 3e38}})",
         "field 'radius': must be positive and at most 10000"},
        {R"({"type": "CapsuleShape", "fields": {"height": 20000}})",
         "field 'height': must be positive and at most 10000"},
        {R"({"type": "RigidBody", "fields": {"mass": 1e7}})",
         "field 'mass': must be positive and at most 1000000"},
        {R"({"type": "RigidBody", "fields": {"angularDamping": 1e30}})",
         "field 'angularDamping': must be within 0..1000"},
        {R"({"type": "BoxShape", "fields": {"center": [0, -1e20, 0]}})", "field 'center': must be within"},
    };
    for (const auto& [components, why] : bad) {
        SCOPED_TRACE(components);
        // Two cases refuse 'mass' with messages that begin alike; a leftover from the first could
        // satisfy the second.
        log.clear();
        EXPECT_EQ(load(components), nullptr);
        EXPECT_TRUE(log.contains(why)) << ::testing::PrintToString(log.texts());
    }
}

// A settings file past a ceiling is refused, naming the file and the field, and the world runs on the
// defaults: 10^9 solver passes a step would never let a frame end.
TEST_F(SceneDataTest, PhysicsSettingsPastTheirCeilingsAreRefusedAndTheDefaultsRun) {
    // settings; what the refusal says
    const std::pair<const char*, const char*> cases[] = {
        {R"("solverIterations": 1000000000)", "field 'solverIterations': must be positive and at most 1000"},
        {R"("gravity": [0, -1e30, 0])", "field 'gravity': must be within -10000..10000"},
        {R"("sleepLinearSpeed": 1e20)", "field 'sleepLinearSpeed': must be within 0..10000"},
    };
    for (const auto& [settings, why] : cases) {
        SCOPED_TRACE(settings);
        // Destroyed before the log is cleared, so nothing the old runtime logs on its way out
        // remains.
        runtime.reset();
        log.clear();
        // Each case is one bare name and value; the closing braces end "fields" and then the whole
        // object.
        data.write("data/PhysicsSettings.json",
                   std::string(R"({"type": "PhysicsSettings", "fields": {)") + settings + "}}");
        runtime = std::make_unique<physicstest::PhysicsRuntime>();
        EXPECT_TRUE(log.contains(std::string("Assets: data/PhysicsSettings.json: ") + why))
            << ::testing::PrintToString(log.texts());
        // The default comes back, not the nearest allowed value: 1000000000 gives 10 rather than
        // the ceiling of 1000.
        EXPECT_EQ(world().settings().solverIterations, 10);
        EXPECT_EQ(world().gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
    }
}

// A ragdoll's joints name their connected bodies by path; a path to nothing, or to an object without a
// body, refuses the whole file with the file, object, component and field named.
TEST_F(SceneDataTest, AJointWhoseConnectedBodyIsMissingRefusesTheScene) {
    std::filesystem::create_directories(data.path() / "scenes");
    struct Case {
        const char* reference;
        const char* why;
    };
    // The first path is one letter off "Hips"; the second finds an object that has no components.
    const Case cases[] = {
        {R"({"object": "Character/Hipz"})", "missing reference to object 'Character/Hipz'"},
        {R"({"object": "Character"})", "object 'Character' has no RigidBody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        // The reference is pasted as the value of connectedBody, so it must be a complete JSON
        // object.
        std::ofstream(data.path() / "scenes" / "Level.json")
            << R"({"objects": [{"name": "Character", "children": [
                   {"name": "Hips", "components": [{"type": "RigidBody", "fields": {"kinematic": true}}]},
                   {"name": "Spine", "components": [{"type": "RigidBody", "fields": {"kinematic": true}},
                       {"type": "ConeTwistJoint", "fields": {"connectedBody": )"
            << c.reference << "}}]}]}]}";
        rt().setBuildList({"scenes/Level.json"});
        log.clear();
        EXPECT_EQ(rt().loadScene(0), nullptr);
        EXPECT_TRUE(log.contains(std::string("Scene: scenes/Level.json: object 'Character/Spine': component "
                                             "'ConeTwistJoint': field 'connectedBody': ") +
                                 c.why));
        // Spine's own body is valid, so its absence shows that no part of a refused scene stays
        // behind.
        EXPECT_EQ(rt().findObject("Spine"), nullptr);
    }
}

} // namespace
