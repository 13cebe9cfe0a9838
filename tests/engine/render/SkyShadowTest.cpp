#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/MeshLibrary.h"
#include "engine/core/objects/Cubemap.h"
#include "engine/core/objects/RenderSettings.h"
#include "engine/core/objects/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderStats.h"
#include "support/RenderFixture.h"
#include "support/TempFolder.h"

namespace {

// The sky, the scene's ambient and reflection, cube map bakes and shadow passes, as the null backend
// records them.
class SkyShadowTest : public RenderFixture {
protected:
    SkyShadowTest() {
        rt.createObject("anchor"); // makes the active scene
        sky = &material("Sky", {1, 1, 1, 1});
        sky->setShader("Sky");
        sky->setColor("_Color1", {0.1f, 0.2f, 0.3f, 1});
        sky->setColor("_Color2", {0.7f, 0.8f, 0.9f, 1});
    }
    engine::RenderSettings& settings() { return rt.activeScene()->renderSettings(); }

    engine::Material* sky = nullptr;
};

// Opaque surfaces, then the sky, then transparent ones, for the camera that clears the picture only.
TEST_F(SkyShadowTest, TheSkyIsDrawnBetweenOpaqueAndTransparentSurfacesOfTheClearingCamera) {
    settings().skybox = sky;
    camera("World");
    engine::Camera& overlayCamera = camera("Overlay");
    overlayCamera.depth = 1;
    box("solid", {0, 0, 0}, &material("Solid", {1, 1, 1, 1}));
    box("glass", {0, 0, 2}, &material("Glass", {1, 1, 1, 0.5f}, engine::RenderQueue::Transparent));
    rt.step();

    const auto& skies = recorded().skies();
    ASSERT_EQ(skies.size(), 1u);
    EXPECT_EQ(skies[0].camera, "World");
    EXPECT_EQ(skies[0].drawsBefore, 1u); // after "solid", before "glass"
    EXPECT_EQ(recorded().draws()[1].object, "glass");
    EXPECT_EQ(skies[0].sky.shader, engine::ShaderKind::Sky);
    EXPECT_EQ(skies[0].sky.bottom, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(skies[0].sky.top, (engine::Color{0.7f, 0.8f, 0.9f, 1}));
    // Two surfaces per camera and the sky once.
    EXPECT_EQ(renderer.stats().drawCalls, 5);
}

// Which cameras show a sky: (camera clears to, scene has a skybox, sky drawn).
TEST_F(SkyShadowTest, ACameraClearingToItsColourOrASceneWithoutSkyDrawsNone) {
    struct Case {
        engine::CameraClear clear;
        bool skybox;
        bool drawn;
    };
    const Case cases[] = {
        {engine::CameraClear::Sky, true, true},
        {engine::CameraClear::Color, true, false},
        {engine::CameraClear::Sky, false, false},
    };
    engine::Camera& c = camera();
    for (const Case& k : cases) {
        c.clear = k.clear;
        settings().skybox = k.skybox ? sky : nullptr;
        rt.step();
        EXPECT_EQ(recorded().skies().size(), k.drawn ? 1u : 0u)
            << "clear " << static_cast<int>(k.clear) << ", skybox " << k.skybox;
    }
}

// A skybox material that is no sky is drawn magenta and logged once; a mesh with the sky shader too.
TEST_F(SkyShadowTest, TheSkyShaderOutsideTheSkyboxAndAnotherShaderAsSkyboxAreErrors) {
    engine::LogCapture log;
    engine::Material& notSky = material("Stone", {1, 1, 1, 1});
    settings().skybox = &notSky;
    camera();
    box("painted with the sky", {0, 0, 0}, sky);
    rt.step();
    rt.step();
    ASSERT_EQ(recorded().skies().size(), 1u);
    EXPECT_EQ(recorded().skies()[0].sky.shader, engine::ShaderKind::Fallback);
    EXPECT_EQ(recorded().skies()[0].sky.top, (engine::Color{1, 0, 1, 1}));
    EXPECT_EQ(recorded().draws()[0].shader, engine::ShaderKind::Fallback);
    const auto lines = log.texts();
    const auto times = [&](const std::string& fragment) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    };
    EXPECT_EQ(times("the skybox material 'Stone' uses the shader 'Lit', not 'Sky'"), 1);
    EXPECT_EQ(times("material 'Sky' uses the sky shader, which draws only as a scene's skybox"), 1);
}

// The active scene's settings: its ambient replaces the light's; another active scene brings its own.
TEST_F(SkyShadowTest, TheActiveScenesAmbientReplacesTheLightsAndFollowsTheActiveScene) {
    testing_support::TempFolder data(testing_support::TempFolder::Role::AppData, "sky");
    data.write("scenes/Other.json", R"({"objects": [{"name": "thing"}]})");
    rt.setBuildList({"scenes/Other.json"});
    camera();
    light().ambientColor = {0.3f, 0.3f, 0.3f, 1};
    engine::Scene* first = rt.activeScene();
    first->renderSettings().ambientLight = engine::Color{0.5f, 0.4f, 0.3f, 1};
    rt.step();
    EXPECT_EQ(recorded().passes()[0].ambientColor, (engine::Color{0.5f, 0.4f, 0.3f, 1}));

    engine::Scene* other = rt.loadScene(0);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(rt.setActiveScene(other));
    rt.step();
    EXPECT_EQ(recorded().passes()[0].ambientColor, (engine::Color{0.3f, 0.3f, 0.3f, 1}))
        << "the light's again";
    other->renderSettings().ambientLight = engine::Color{0.1f, 0.1f, 0.2f, 1};
    rt.step();
    EXPECT_EQ(recorded().passes()[0].ambientColor, (engine::Color{0.1f, 0.1f, 0.2f, 1}));
}

// Baking: six square faces from the camera's position along the cube's axes, each clearing and showing
// only what the camera's mask lets through; the cube map reflects once baked, never before.
TEST_F(SkyShadowTest, ABakeDrawsSixFacesAndTheBakedCubeIsReflected) {
    settings().skybox = sky;
    auto* cube = rt.assets().add<engine::Cubemap>("SkyCube");
    cube->size = 32;
    settings().reflection = cube;
    camera("Main");
    box("prop", {0, 0, 3}, &material("Prop", {1, 1, 1, 1}));

    rt.step();
    EXPECT_EQ(recorded().passes()[0].reflection, nullptr) << "a cube map never drawn into reflects nothing";
    EXPECT_EQ(recorded().draws()[0].reflectivity, 0.0f);

    engine::Camera& baker = camera("CubemapCamera", {0, 1, 0});
    baker.cullingMask = engine::LayerSet::None;
    ASSERT_TRUE(baker.renderToCubemap(*cube));
    ASSERT_EQ(recorded().bakes().size(), 1u);
    const auto& bake = recorded().bakes()[0];
    EXPECT_EQ(bake.cubemap, "SkyCube");
    EXPECT_EQ(bake.size, 32);
    ASSERT_EQ(bake.faces.size(), 6u);
    EXPECT_EQ(bake.skies.size(), 6u);
    EXPECT_TRUE(bake.objects.empty()) << "an empty culling mask sees no object";
    EXPECT_EQ(cube->bakes(), 1);
    // Face +Y looks up: the direction (0, 1, 0) from the camera lands at the middle of the face.
    const auto& up = bake.faces[2];
    const glm::vec4 clip = up.projection * up.view * glm::vec4(0, 11, 0, 1);
    EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-5f);
    EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-5f);
    EXPECT_GT(clip.w, 0.0f);
    for (const auto& face : bake.faces) {
        EXPECT_TRUE(face.clearColour);
        EXPECT_TRUE(face.mirrored);
        EXPECT_EQ(face.reflection, nullptr) << "the faces being drawn are not read";
    }

    rt.destroyImmediate(&baker.sceneObject());
    rt.step();
    EXPECT_EQ(recorded().passes()[0].reflection, cube);
    EXPECT_FLOAT_EQ(recorded().draws()[0].reflectivity, 0.08f);
    EXPECT_EQ(recorded().preparedCubemaps(), 1u) << "the cube map is made once";
}

// A bake with a mask that sees objects draws them into every face they are in front of.
TEST_F(SkyShadowTest, ABakeSeesTheObjectsOfItsMask) {
    auto* cube = rt.assets().add<engine::Cubemap>("Cube");
    box("east", {5, 0, 0}, &material("M", {1, 1, 1, 1}));
    engine::Camera& baker = camera("Baker", {0, 0, 0});
    baker.renderToCubemap(*cube);
    // The renderer queues by layer, not by frustum: each face gets the box once.
    EXPECT_EQ(recorded().bakes()[0].objects.size(), 6u);
}

// A run that bakes at every level load keeps only the latest bakes, oldest first, not one per load.
TEST_F(SkyShadowTest, OnlyTheLatestBakesAreKept) {
    auto* cube = rt.assets().add<engine::Cubemap>("Cube");
    engine::Camera& baker = camera("Baker");
    const size_t kept = engine::NullRenderBackend::keptBakes;
    const int bakes = static_cast<int>(kept) + 5;
    for (int i = 0; i < bakes; ++i) {
        baker.transform().setPosition({static_cast<float>(i), 0, 0});
        ASSERT_TRUE(baker.renderToCubemap(*cube));
    }
    EXPECT_EQ(cube->bakes(), bakes);
    ASSERT_EQ(recorded().bakes().size(), kept);
    EXPECT_EQ(recorded().bakes().front().faces[0].position.x,
              static_cast<float>(bakes - static_cast<int>(kept)));
    EXPECT_EQ(recorded().bakes().back().faces[0].position.x, static_cast<float>(bakes - 1));
    EXPECT_EQ(recorded().bakes().back().faces.size(), 6u);
}

// A bake draws the frame's instanced draws and particles into its faces as well, and leaves the
// frame's own records alone.
TEST_F(SkyShadowTest, ABakeSeesInstancedDrawsAndParticles) {
    auto* cube = rt.assets().add<engine::Cubemap>("Cube");
    engine::SceneObject* sparks = rt.createObject("Sparks");
    sparks->setActive(false);
    auto* p = sparks->addComponent<engine::ParticleSystem>();
    p->rateOverTime = 0;
    p->bursts = {{0.0f, 5}};
    sparks->setActive(true);
    camera("Main");
    rt.step();
    ASSERT_EQ(p->particleCount(), 5);
    const size_t frameDraws = recorded().draws().size();

    engine::SceneObject* grass = rt.createObject("Grass");
    const std::vector<glm::mat4> models(3, glm::mat4(1.0f));
    ASSERT_TRUE(renderer.drawMeshInstanced(engine::MeshLibrary::builtIn("Cube"), 0,
                                           &material("Tuft", {0, 1, 0, 1}), models, 0, grass));
    engine::Camera& baker = camera("Baker", {0, 0, 0});
    baker.renderToCubemap(*cube);
    std::vector<std::string> objects = recorded().bakes()[0].objects;
    EXPECT_EQ(std::count(objects.begin(), objects.end(), "Grass"), 6);
    EXPECT_EQ(std::count(objects.begin(), objects.end(), "Sparks"), 6);
    EXPECT_EQ(recorded().draws().size(), frameDraws) << "the last frame's records are untouched";
}

// Shadow casters: the opaque renderers that cast, before the camera's pass; a light without shadows
// draws no shadow map.
TEST_F(SkyShadowTest, OpaqueCastersAreDrawnIntoTheShadowMapBeforeThePass) {
    camera("Camera", {0, 5, -10}).transform().setLocalEulerAngles({30, 0, 0});
    engine::Light& sun = light();
    engine::Material& solid = material("Solid", {1, 1, 1, 1});
    box("caster", {0, 0, 0}, &solid);
    box("ground", {0, -1, 0}, &solid).castShadows = false;
    box("glass", {0, 1, 0}, &material("Glass", {1, 1, 1, 0.5f}, engine::RenderQueue::Transparent));
    rt.step();
    EXPECT_TRUE(recorded().shadows().empty());
    EXPECT_EQ(recorded().passes()[0].shadow.strength, 0.0f);

    sun.shadows = true;
    sun.shadowStrength = 0.6f;
    sun.shadowResolution = 512;
    rt.step();
    ASSERT_EQ(recorded().shadows().size(), 1u);
    EXPECT_EQ(recorded().shadows()[0].casters, (std::vector<std::string>{"caster"}));
    const engine::ShadowPass& pass = recorded().passes()[0].shadow;
    EXPECT_FLOAT_EQ(pass.strength, 0.6f);
    EXPECT_EQ(pass.resolution, 512);
    EXPECT_GT(pass.bias, 0.0f);
    // The caster is inside the map, and a point nearer the light has a smaller depth.
    const glm::vec4 at = pass.viewProjection * glm::vec4(0, 0, 0, 1);
    const glm::vec3 towardLight = -sun.transform().forward();
    const glm::vec4 nearer = pass.viewProjection * glm::vec4(towardLight * 2.0f, 1);
    EXPECT_LT(std::abs(at.x), 1.0f);
    EXPECT_LT(std::abs(at.y), 1.0f);
    EXPECT_LT(std::abs(at.z), 1.0f);
    EXPECT_LT(nearer.z, at.z);
    EXPECT_EQ(renderer.stats().drawCalls, 4); // three surfaces and one caster
}

} // namespace
