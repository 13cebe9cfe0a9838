/*
 * Writes small scene files into the test's data folder, loads them through the runtime and checks
 * what comes out. A good file must yield a body with the values it gives; a bad one must make
 * loadScene return null and leave a message in the log. Each load overwrites the same Level.json,
 * so the bad cases run one after another and clear the log first, or an earlier case's message
 * could satisfy the check.
 */
#include <fstream>

#include "support/PhysicsFixture.h"

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Scene.h"

namespace {

using physicstest::PhysicsTest;

class SceneDataTest : public PhysicsTest {
protected:
    // Splices the text into the components array, so several components are given as JSON objects
    // with commas between them. The stream is a temporary that closes at the end of its statement,
    // so the file is complete before loadScene reads it.
    engine::Scene* load(const std::string& components) {
        std::filesystem::create_directories(data.path() / "scenes");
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
    step(5);
    // PositionX is locked but Y is free, so gravity still pulls it below its start at 3.
    EXPECT_LT(thing->transform().position().y, 3.0f);

    for (const char* bad : {R"({"type": "RigidBody", "fields": {"mass": 0}})",
                            R"({"type": "BoxShape", "fields": {"size": [1, -1, 1]}})",
                            R"({"type": "CapsuleShape", "fields": {"radius": 0}})"}) {
        SCOPED_TRACE(bad);
        log.clear();
        EXPECT_EQ(load(bad), nullptr);
        EXPECT_TRUE(log.contains("must be positive"));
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
    const Case cases[] = {
        {R"({"object": "Character/Hipz"})", "missing reference to object 'Character/Hipz'"},
        {R"({"object": "Character"})", "object 'Character' has no RigidBody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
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
        // The rest of the file is valid, so this shows that no half-loaded scene is left behind.
        EXPECT_EQ(rt().findObject("Spine"), nullptr);
    }
}

} // namespace
