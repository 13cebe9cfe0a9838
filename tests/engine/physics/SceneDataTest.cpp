#include <fstream>

#include "support/PhysicsFixture.h"

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Scene.h"

namespace {

using physicstest::PhysicsTest;

class SceneDataTest : public PhysicsTest {
protected:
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

} // namespace
