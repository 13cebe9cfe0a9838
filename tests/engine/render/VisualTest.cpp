#include <memory>
#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/data/MeshLibrary.h"
#include "engine/core/objects/Cubemap.h"
#include "engine/core/objects/Scene.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/GlRenderFixture.h"
#include "support/GlbFile.h"
#include "support/ImageCompare.h"
#include "support/TempFolder.h"

namespace {

using testing_support::matchesReference;

// Small scenes drawn with GL into an offscreen window (SDL's offscreen driver and Mesa: no display
// needed) and compared with committed references, plus a few pixels whose colour is known for sure, so
// a wrongly recorded reference cannot hide a fault.
class VisualTest : public GlRenderFixture {};

const engine::Color kClearSky{0.2f, 0.3f, 0.4f, 1.0f};

engine::Material& unlit(engine::Material& m) {
    m.setShader("Unlit");
    return m;
}

TEST_F(VisualTest, Primitives) {
    engine::Camera& c = camera("Camera", {0, 2, -6});
    c.transform().setLocalEulerAngles({15, 0, 0});
    c.clearColor = kClearSky;
    light();
    box("unlit", {-1.6f, 0, 0}, &unlit(material("Red", {0.9f, 0.1f, 0.1f, 1})));
    box("tall", {0, 0, 1}, &material("Green", {0.2f, 0.8f, 0.3f, 1})).transform().setLocalScale({1, 2, 1});
    box("turned", {1.6f, 0, 0}, &material("Blue", {0.2f, 0.3f, 0.9f, 1}))
        .transform()
        .setLocalEulerAngles({0, 45, 0});
    const engine::Image image = picture();
    EXPECT_TRUE(colourAt(image, 2, 2, kClearSky));
    EXPECT_TRUE(matchesReference(image, "primitives"));
}

// One lit box turned towards the camera: its three visible faces get three different shades.
TEST_F(VisualTest, LitBox) {
    engine::Camera& c = camera("Camera", {0, 0, -4});
    c.clearColor = kClearSky;
    light({50, -30, 0});
    box("box", {0, 0, 0}, &material("Grey", {0.8f, 0.8f, 0.8f, 1}))
        .transform()
        .setLocalEulerAngles({30, 45, 0});
    const engine::Image image = picture();
    EXPECT_TRUE(colourAt(image, 2, 2, kClearSky));
    EXPECT_FALSE(colourAt(image, kSize / 2, kSize / 2, kClearSky)) << "the box is not drawn";
    EXPECT_TRUE(matchesReference(image, "lit_box"));
}

// Two boxes share a material; one takes its own copy and changes colour; the other keeps the shared one.
TEST_F(VisualTest, TwoColoursOfOneSharedMaterial) {
    camera("Camera", {0, 0, -5}).clearColor = kClearSky;
    engine::Material& shared = unlit(material("Shared", {0.1f, 0.2f, 0.9f, 1}));
    box("left", {-1.2f, 0, 0}, &shared);
    box("right", {1.2f, 0, 0}, &shared).materialInstance()->setColor("_Color", {0.95f, 0.85f, 0.1f, 1});
    const engine::Image image = picture();
    EXPECT_TRUE(colourAt(image, 37, 64, {0.1f, 0.2f, 0.9f, 1}));
    EXPECT_TRUE(colourAt(image, 90, 64, {0.95f, 0.85f, 0.1f, 1}));
    EXPECT_TRUE(colourAt(image, 64, 64, kClearSky));
    EXPECT_TRUE(matchesReference(image, "shared_material"));
}

// A shader the driver refuses is logged with its name and the driver's words; its surfaces are drawn
// magenta, as those of a material naming a shader that does not exist are.
TEST_F(VisualTest, BrokenAndUnknownShadersDrawMagenta) {
    engine::LogCapture log;
    auto shaders = engine::GlRenderBackend::builtInShaders();
    shaders[static_cast<size_t>(engine::ShaderKind::Lit)].fragment = "#version 300 es\nthis is not GLSL\n";
    std::string error;
    auto backend = engine::GlRenderBackend::create(error, shaders);
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_EQ(backend->effectiveShader(engine::ShaderKind::Lit), engine::ShaderKind::Fallback);
    EXPECT_EQ(backend->effectiveShader(engine::ShaderKind::Unlit), engine::ShaderKind::Unlit);
    EXPECT_TRUE(log.contains("shader 'Lit' does not compile (fragment stage: "));
    renderer.setBackend(std::move(backend));

    camera("Camera", {0, 0, -5}).clearColor = kClearSky;
    box("lit", {-1.2f, 0, 0}, &material("Lit", {0.1f, 0.9f, 0.1f, 1}));
    engine::Material& odd = material("Odd", {0.1f, 0.9f, 0.1f, 1});
    odd.setShader("Chrome");
    box("odd", {1.2f, 0, 0}, &odd);
    const engine::Image image = picture();
    EXPECT_TRUE(colourAt(image, 37, 64, {1, 0, 1, 1}));
    EXPECT_TRUE(colourAt(image, 90, 64, {1, 0, 1, 1}));
}

engine::Material& skyMaterial(engine::Material& m, engine::Color bottom, engine::Color top) {
    m.setShader("Sky");
    m.setColor("_Color1", bottom);
    m.setColor("_Color2", top);
    return m;
}

// The sky gradient behind a box: dark blue low down to pale near the top, the box in front of it.
TEST_F(VisualTest, SkyGradient) {
    camera("Camera", {0, 0, -5});
    rt.activeScene()->renderSettings().skybox =
        &skyMaterial(material("Sky", {1, 1, 1, 1}), {0.1f, 0.15f, 0.5f, 1}, {0.9f, 0.95f, 1.0f, 1});
    box("box", {0, 0, 0}, &unlit(material("Red", {0.9f, 0.1f, 0.1f, 1})));
    const engine::Image image = picture();
    EXPECT_TRUE(colourAt(image, 64, 64, {0.9f, 0.1f, 0.1f, 1})) << "the sky is drawn over the box";
    const uint8_t* top = image.pixel(2, 2);
    const uint8_t* bottom = image.pixel(2, kSize - 3);
    EXPECT_GT(top[0], bottom[0] + 40) << "brighter toward the top";
    EXPECT_GT(top[2], 200);
    EXPECT_TRUE(matchesReference(image, "sky_gradient"));
}

// A lit box on a plane under a shadowing light: the ground beside the box is darker where the box
// blocks the light than in the open.
TEST_F(VisualTest, ShadowedBoxOnAPlane) {
    engine::Camera& c = camera("Camera", {0, 4, -6});
    c.transform().setLocalEulerAngles({35, 0, 0});
    c.clearColor = kClearSky;
    engine::Light& sun = light({45, 40, 0}); // from the front left, shadows falling back and right
    sun.shadows = true;
    sun.shadowStrength = 1.0f;
    sun.shadowDistance = 15.0f;
    engine::Material& ground = material("Ground", {0.8f, 0.8f, 0.8f, 1});
    box("ground", {0, -0.55f, 0}, &ground).transform().setLocalScale({10, 0.1f, 10});
    box("box", {0, 0.5f, 0}, &material("Box", {0.9f, 0.5f, 0.2f, 1}));
    const engine::Image image = picture();
    EXPECT_TRUE(colourAt(image, 2, 2, kClearSky));
    EXPECT_TRUE(matchesReference(image, "shadowed_box"));

    // The same scene without shadows: the shadowed ground gets lighter, the open ground stays.
    engine::Image shadowed = image;
    sun.shadows = false;
    const engine::Image open = picture();
    int darker = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const uint8_t* a = shadowed.pixel(x, y);
            const uint8_t* b = open.pixel(x, y);
            EXPECT_LE(a[0], b[0] + 2) << "a shadow never lightens (" << x << ", " << y << ")";
            darker += a[0] + 30 < b[0] ? 1 : 0;
        }
    }
    EXPECT_GT(darker, 100) << "the box casts a shadow of some size";
}

// The sky baked into a cube map and reflected by a fully reflective sphere: its upper half shows the
// top colour, its lower half the bottom one.
TEST_F(VisualTest, TheBakedSkyIsReflected) {
    camera("Camera", {0, 0, -3}).clearColor = kClearSky;
    engine::Scene& scene = *rt.activeScene();
    scene.renderSettings().skybox =
        &skyMaterial(material("Sky", {1, 1, 1, 1}), {0.05f, 0.1f, 0.9f, 1}, {0.95f, 0.2f, 0.1f, 1});
    auto* cube = rt.assets().add<engine::Cubemap>("Cube");
    cube->size = 32;
    engine::Camera& baker = camera("CubemapCamera", {0, 0, 0});
    baker.cullingMask = engine::LayerSet::None;
    ASSERT_TRUE(baker.renderToCubemap(*cube));
    rt.destroyImmediate(&baker.sceneObject());
    scene.renderSettings().reflection = cube;
    engine::Material& mirror = material("Mirror", {0, 0, 0, 1});
    mirror.setFloat("_Reflectivity", 1.0f);
    box("sphere", {0, 0, 0}, &mirror, "Sphere");
    const engine::Image image = picture();
    const uint8_t* high = image.pixel(64, 50);
    const uint8_t* low = image.pixel(64, 78);
    EXPECT_GT(high[0], high[2] + 60) << "the top colour above";
    EXPECT_GT(low[2], low[0] + 60) << "the bottom colour below";
    // Just above the middle the sphere looks back a little upward: redder than just below.
    EXPECT_GT(image.pixel(64, 58)[0], image.pixel(64, 70)[0]);
    EXPECT_TRUE(matchesReference(image, "reflected_sky"));
}

// Screenshots are PNG files of the frame as drawn, read back the same.
TEST_F(VisualTest, AScreenshotIsThePictureDrawn) {
    camera("Camera", {0, 0, -5}).clearColor = kClearSky;
    box("box", {0, 0, 0}, &unlit(material("Red", {1, 0, 0, 1})));
    const engine::Image drawn = picture();
    const std::string path = std::string(ROLLBOMB_VISUAL_OUTPUT) + "/screenshot.png";
    std::string error;
    ASSERT_TRUE(renderer.screenshot(path, error)) << error;
    auto read = engine::Image::readPng(path, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->bytes(), drawn.bytes());
    EXPECT_TRUE(colourAt(*read, 64, 64, {1, 0, 0, 1}));
}

// A skinned, textured model: the bar of GlbFile.h (red below, its texture above: green at the top of the
// picture, blue below), seen from its front. Turning its "Tip" bone a quarter about the view axis bends
// the upper half over to one side: where it stood is sky afterwards, and beside the joint is drawn.
TEST_F(VisualTest, ASkinnedModelBendsWithItsBone) {
    testing_support::TempFolder content(testing_support::TempFolder::Role::AppData, "models");
    content.write("models/Bar.glb", testing_support::SkinnedBar().file.glb());
    engine::Image texture(2, 2);
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 2; ++y) {
            uint8_t* p = texture.pixel(x, y);
            p[0] = 20, p[1] = y == 0 ? 200 : 20, p[2] = y == 0 ? 20 : 200, p[3] = 255;
        }
    }
    std::string error;
    ASSERT_TRUE(texture.writePng((content.path() / "models/Bar.png").string(), error)) << error;

    engine::Camera& c = camera("Camera", {0, 1, 3.2f});
    c.transform().setLocalEulerAngles({0, 180, 0});
    c.clearColor = kClearSky;
    light({20, 160, 0});
    engine::SceneObject* o = rt.createObject("Bar");
    auto* bar = o->addComponent<engine::SkinnedMeshRenderer>();
    bar->mesh.name = "Bar.glb/Bar";
    bar->createMissingBones();
    ASSERT_TRUE(bar->bones()[1]);

    const engine::Image straight = picture();
    EXPECT_FALSE(colourAt(straight, 64, 36, kClearSky)) << "the upper half is not drawn";
    EXPECT_FALSE(colourAt(straight, 64, 90, kClearSky)) << "the lower half is not drawn";
    EXPECT_TRUE(colourAt(straight, 40, 64, kClearSky));
    EXPECT_TRUE(colourAt(straight, 88, 64, kClearSky));
    const uint8_t* top = straight.pixel(64, 36);
    EXPECT_GT(top[1], top[2]) << "the texture's top row (green) is not at the top";
    EXPECT_TRUE(matchesReference(straight, "skinned_straight"));

    bar->bones()[1]->transform().setLocalEulerAngles({0, 0, 90});
    const engine::Image bent = picture();
    EXPECT_TRUE(colourAt(bent, 64, 36, kClearSky)) << "the upper half did not move";
    EXPECT_FALSE(colourAt(bent, 64, 90, kClearSky)) << "the lower half moved";
    const bool left = !colourAt(bent, 40, 64, kClearSky);
    const bool right = !colourAt(bent, 88, 64, kClearSky);
    EXPECT_NE(left, right) << "the upper half is not bent over to one side";
    EXPECT_TRUE(matchesReference(bent, "skinned_bent"));
    engine::MeshLibrary::forgetModels();
}

// A skinned mesh casts the shadow of its bent shape: turning the upper bone moves the shadow on the
// ground, not only the mesh.
TEST_F(VisualTest, ASkinnedMeshCastsItsBentShadow) {
    testing_support::TempFolder content(testing_support::TempFolder::Role::AppData, "models");
    content.write("models/Bar.glb", testing_support::SkinnedBar().file.glb());
    engine::Camera& c = camera("Camera", {0, 7, -1.5f});
    c.transform().setLocalEulerAngles({90, 0, 0}); // straight down
    c.clearColor = kClearSky;
    engine::Light& sun = light({45, 180, 0}); // from in front of the bar, shadows falling behind it
    sun.shadows = true;
    sun.shadowStrength = 1.0f;
    sun.shadowDistance = 15.0f;
    box("ground", {0, -0.05f, 0}, &material("Ground", {0.8f, 0.8f, 0.8f, 1}))
        .transform()
        .setLocalScale({10, 0.1f, 10});
    engine::SceneObject* o = rt.createObject("Bar");
    auto* bar = o->addComponent<engine::SkinnedMeshRenderer>();
    bar->mesh.name = "Bar.glb/Bar";
    bar->material = &material("Bar", {0.9f, 0.5f, 0.2f, 1});
    bar->createMissingBones();
    ASSERT_TRUE(bar->bones()[1]);

    // Each pose with and without shadows.
    auto pictures = [&] {
        sun.shadows = true;
        engine::Image shadowed = picture();
        sun.shadows = false;
        engine::Image open = picture();
        return std::make_pair(shadowed, open);
    };
    const auto straight = pictures();
    bar->bones()[1]->transform().setLocalEulerAngles({0, 0, 90});
    const auto bent = pictures();
    int moved = 0; // ground pixels (the same in both open pictures) shadowed in one pose only
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const uint8_t* a = straight.second.pixel(x, y);
            const uint8_t* b = bent.second.pixel(x, y);
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
                continue; // the bar itself
            }
            const bool darkStraight = straight.first.pixel(x, y)[0] + 30 < a[0];
            const bool darkBent = bent.first.pixel(x, y)[0] + 30 < b[0];
            moved += darkStraight != darkBent ? 1 : 0;
        }
    }
    EXPECT_GT(moved, 100) << "the shadow did not follow the bone";
    engine::MeshLibrary::forgetModels();
}

// The shipped models as a player sees them: the textured crate with its lid, and the skinned column with
// its middle joint turned, lit from the front left.
TEST_F(VisualTest, ShippedModels) {
    engine::Camera& c = camera("Camera", {0, 1.6f, 5.5f});
    c.transform().setLocalEulerAngles({8, 180, 0});
    c.clearColor = kClearSky;
    light({35, 150, 0});
    engine::SceneObject* crate = rt.createObject("Crate");
    crate->transform().setLocalPosition({-0.9f, 0, 0});
    crate->transform().setLocalEulerAngles({0, 30, 0});
    crate->addComponent<engine::MeshRenderer>()->mesh.name = "Crate.glb";
    engine::SceneObject* column = rt.createObject("Column");
    column->transform().setLocalPosition({0.9f, 0, 0});
    auto* skinned = column->addComponent<engine::SkinnedMeshRenderer>();
    skinned->mesh.name = "Column.glb/Column";
    skinned->createMissingBones();
    ASSERT_EQ(skinned->bones().size(), 3u);
    skinned->bones()[1]->transform().setLocalEulerAngles({0, 0, 25});
    const engine::Image image = picture();
    EXPECT_TRUE(colourAt(image, 2, 2, kClearSky));
    const uint8_t* planks = image.pixel(80, 75);
    EXPECT_GT(planks[0], planks[2]) << "the crate's planks are not brown";
    EXPECT_TRUE(matchesReference(image, "shipped_models"));
}

} // namespace
