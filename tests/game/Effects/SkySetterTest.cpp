#include "game/Effects/SkySetter.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/objects/Cubemap.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/Scene.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "support/HeadlessGame.h"
#include "support/RuntimeWith.h"
#include "support/TempFolder.h"

namespace {

using Effects::SkySetter;

size_t linesWith(const engine::LogCapture& log, const std::string& fragment) {
    const auto texts = log.texts();
    return static_cast<size_t>(std::count_if(texts.begin(), texts.end(), [&](const std::string& t) {
        return t.find(fragment) != std::string::npos;
    }));
}

class SkySetterTest : public ::testing::Test {
protected:
    SkySetterTest() : data(testing_support::TempFolder::Role::AppData, "sky") {
        data.write("scenes/Level.json", R"({"objects": [{"name": "ground"}]})");
        rt.setBuildList({"scenes/Level.json"});
        material = rt.assets().add<engine::Material>("SkyMaterial");
        material->setShader("Sky");
        cube = rt.assets().add<engine::Cubemap>("SkyCube");
    }

    SkySetter& setter() {
        auto* s = rt.createObject("Sky")->addComponent<SkySetter>();
        s->SkyCacheMat = material;
        s->SkyCacheCube = cube;
        s->Bottom = {0.2f, 0.3f, 0.4f, 1};
        s->Top = {0.6f, 0.7f, 0.9f, 1};
        s->Ambient = {0.5f, 0.5f, 0.45f, 1};
        return *s;
    }
    const engine::NullRenderBackend& recorded() { return *renderer.nullBackend(); }

    testing_support::TempFolder data;
    testing_support::RuntimeWith<engine::Renderer> rt;
    engine::Renderer& renderer = rt.system<engine::Renderer>();
    engine::Material* material = nullptr;
    engine::Cubemap* cube = nullptr;
};

// Before its first frame: the colours, the skybox, the ambient and the baked reflection of the active
// scene, from a camera at the origin that sees only the sky and is gone at once; the bake is timed.
TEST_F(SkySetterTest, TheFirstFrameBakesTheSkyIntoTheCubeAndLightsTheScene) {
    engine::LogCapture log;
    setter();
    rt.step();

    EXPECT_EQ(material->color("_Color1"), (engine::Color{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_EQ(material->color("_Color2"), (engine::Color{0.6f, 0.7f, 0.9f, 1}));
    const engine::RenderSettings& settings = rt.activeScene()->renderSettings();
    EXPECT_EQ(settings.skybox, material);
    EXPECT_EQ(settings.reflection, cube);
    ASSERT_TRUE(settings.ambientLight.has_value());
    EXPECT_EQ(*settings.ambientLight, (engine::Color{0.5f, 0.5f, 0.45f, 1}));

    ASSERT_EQ(recorded().bakes().size(), 1u);
    const auto& bake = recorded().bakes()[0];
    EXPECT_EQ(bake.cubemap, "SkyCube");
    ASSERT_EQ(bake.faces.size(), 6u);
    EXPECT_EQ(bake.faces[0].cameraName, "CubemapCamera");
    EXPECT_EQ(bake.faces[0].position, glm::vec3(0.0f));
    EXPECT_TRUE(bake.objects.empty());
    ASSERT_EQ(bake.skies.size(), 6u);
    EXPECT_EQ(bake.skies[0].top, (engine::Color{0.6f, 0.7f, 0.9f, 1}));
    EXPECT_EQ(cube->bakes(), 1);

    EXPECT_EQ(rt.findObject("CubemapCamera"), nullptr) << "the baking camera is destroyed at once";
    EXPECT_EQ(linesWith(log, "Bake time: "), 1u);
}

// Every change of the active scene bakes again, into the new scene's settings; once the setter is
// destroyed, changes bake nothing.
TEST_F(SkySetterTest, EveryActiveSceneChangeRebakesUntilTheSetterIsDestroyed) {
    engine::LogCapture log;
    SkySetter& s = setter();
    rt.step();
    engine::Scene* first = rt.activeScene();
    engine::Scene* level = rt.loadScene(0);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->renderSettings().skybox, nullptr) << "a new scene has no sky of its own";

    rt.setActiveScene(level);
    EXPECT_EQ(recorded().bakes().size(), 2u);
    EXPECT_EQ(level->renderSettings().skybox, material);
    EXPECT_EQ(level->renderSettings().reflection, cube);
    rt.setActiveScene(first);
    EXPECT_EQ(recorded().bakes().size(), 3u);
    EXPECT_EQ(linesWith(log, "Bake time: "), 3u);

    rt.destroy(&s.sceneObject());
    rt.step();
    rt.setActiveScene(level);
    EXPECT_EQ(recorded().bakes().size(), 3u);
}

// Without a material nothing changes and the error names the object; without a cube the sky is set
// but not baked.
TEST_F(SkySetterTest, MissingReferencesAreLoggedAndSkipWhatNeedsThem) {
    engine::LogCapture log;
    SkySetter& s = setter();
    s.SkyCacheCube = nullptr;
    rt.step();
    EXPECT_EQ(rt.activeScene()->renderSettings().skybox, material);
    EXPECT_EQ(rt.activeScene()->renderSettings().reflection, nullptr);
    EXPECT_TRUE(recorded().bakes().empty());
    EXPECT_TRUE(log.contains("SkySetter: no SkyCacheCube on 'Sky'"));

    s.SkyCacheMat = nullptr;
    rt.activeScene()->renderSettings().skybox = nullptr;
    s.UpdateSkyBox();
    EXPECT_EQ(rt.activeScene()->renderSettings().skybox, nullptr);
    EXPECT_TRUE(log.contains("SkySetter: no SkyCacheMat on 'Sky'"));
}

// The shipped game: the boot scene's setter bakes at start and again when the first level is loaded
// and made active, so the level shows the sky and reflects it.
class ShippedSky : public HeadlessGame {};

TEST_F(ShippedSky, ALevelLoadRebakesTheSkyForTheLevel) {
    engine::LogCapture log;
    boot();
    frames(10);
    engine::Scene* level = rt().activeScene();
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level->name().find("Level"), std::string::npos) << level->name();
    EXPECT_GE(linesWith(log, "Bake time: "), 2u);
    EXPECT_NE(level->renderSettings().skybox, nullptr);
    EXPECT_NE(level->renderSettings().reflection, nullptr);
    const auto* recorder = engine::Renderer::of(rt()).nullBackend();
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->skies().size(), 1u) << "the main camera draws the level's sky";
}

} // namespace
