#include <algorithm>
#include <vector>

#include "engine/core/base/Log.h"
#include "engine/core/data/MeshLibrary.h"
#include "engine/render/RenderStats.h"
#include "support/ContractDeath.h"
#include "support/RenderFixture.h"

namespace {

using engine::NullRenderBackend;

std::vector<std::string> drawnObjects(const NullRenderBackend& b) {
    std::vector<std::string> out;
    for (const auto& d : b.draws()) {
        out.push_back(d.object);
    }
    return out;
}

// What a frame records and counts: every live box once, its mesh, material, matrices and triangles.
TEST_F(RenderFixture, TheNullBackendRecordsEachDrawAndTheStatsCountThem) {
    camera();
    engine::Material& red = material("Red", {1, 0, 0, 1});
    box("A", {1, 2, 3}, &red);
    box("B", {-1, 0, 0}, &red);
    rt.step();

    const auto& draws = recorded().draws();
    ASSERT_EQ(draws.size(), 2u);
    const auto& a = *std::find_if(draws.begin(), draws.end(), [](const auto& d) { return d.object == "A"; });
    EXPECT_EQ(a.mesh, "Cube");
    EXPECT_EQ(a.material, "Red");
    EXPECT_EQ(a.shader, engine::ShaderKind::Lit);
    EXPECT_EQ(a.color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(a.triangles, 12u);
    EXPECT_EQ(glm::vec3(a.model[3]), glm::vec3(1, 2, 3));
    EXPECT_EQ(a.camera, "Camera");
    EXPECT_EQ(renderer.stats().drawCalls, 2);
    EXPECT_EQ(renderer.stats().triangles, 24);
    EXPECT_EQ(renderer.stats().cameras, 1);
    EXPECT_EQ(recorded().preparedMeshes(), 1u); // one GPU mesh for both boxes

    // Scripts find the statistics by type, as a loaded data asset.
    EXPECT_EQ(rt.assets().findLoadedOfType(engine::RenderStats::staticType()), &renderer.stats());
}

// Opaque surfaces front to back, then transparent ones back to front, whatever order they were made in.
TEST_F(RenderFixture, OpaqueFrontToBackThenTransparentBackToFront) {
    camera("Camera", {0, 0, -10});
    engine::Material& solid = material("Solid", {1, 1, 1, 1});
    engine::Material& glass = material("Glass", {1, 1, 1, 0.5f}, engine::RenderQueue::Transparent);
    box("glass near", {0, 0, 0}, &glass);
    box("solid far", {0, 0, 20}, &solid);
    box("glass far", {0, 0, 10}, &glass);
    box("solid near", {0, 0, 1}, &solid);
    rt.step();
    EXPECT_EQ(drawnObjects(recorded()),
              (std::vector<std::string>{"solid near", "solid far", "glass far", "glass near"}));
}

// Only live, enabled renderers on layers the camera sees are drawn; each camera is a pass of its own,
// in depth order, and only the first clears the picture.
TEST_F(RenderFixture, CamerasDrawTheirLayersInDepthOrder) {
    engine::Camera& world = camera("World");
    world.cullingMask = ~engine::layerBit(5);
    world.depth = 1;
    engine::Camera& overlayCamera = camera("Overlay");
    overlayCamera.cullingMask = engine::layerBit(5);
    overlayCamera.depth = 2;
    engine::Camera& background = camera("Background");
    background.cullingMask = engine::LayerSet::None;
    background.depth = -1;

    engine::Material& m = material("M", {1, 1, 1, 1});
    box("ground", {0, 0, 0}, &m);
    box("marker", {0, 0, 0}, &m).sceneObject().setLayer(5);
    box("disabled", {0, 0, 0}, &m).setEnabled(false);
    box("inactive", {0, 0, 0}, &m).sceneObject().setActive(false);
    engine::MeshRenderer& gone = box("destroyed", {0, 0, 0}, &m);
    rt.destroy(&gone.sceneObject());
    rt.step(); // the destruction takes effect at the end of this frame
    rt.step();

    const auto& passes = recorded().passes();
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[0].cameraName, "Background");
    EXPECT_TRUE(passes[0].clearColour);
    EXPECT_EQ(passes[1].cameraName, "World");
    EXPECT_FALSE(passes[1].clearColour);
    EXPECT_EQ(passes[2].cameraName, "Overlay");
    const auto& draws = recorded().draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].camera, "World");
    EXPECT_EQ(draws[0].object, "ground");
    EXPECT_EQ(draws[1].camera, "Overlay");
    EXPECT_EQ(draws[1].object, "marker");
    EXPECT_EQ(renderer.stats().cameras, 3);

    overlayCamera.setEnabled(false);
    rt.step();
    EXPECT_EQ(drawnObjects(recorded()), std::vector<std::string>{"ground"});
}

// A renderer's own copy is made on the first call and changes only that renderer; the shared material
// and the other renderers keep their colour. Replacing the shared material drops the copy.
TEST_F(RenderFixture, AMaterialInstanceRecoloursOneRendererOnly) {
    camera();
    engine::Material& shared = material("Shared", {0, 0, 1, 1});
    engine::MeshRenderer& a = box("A", {-1, 0, 0}, &shared);
    engine::MeshRenderer& b = box("B", {1, 0, 0}, &shared);
    EXPECT_FALSE(a.hasMaterialInstance());
    engine::Material* own = a.materialInstance();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &shared);
    EXPECT_EQ(a.materialInstance(), own); // made once
    own->setColor("_Color", {1, 1, 0, 1});
    rt.step();

    auto colourOf = [&](const std::string& object) {
        for (const auto& d : recorded().draws()) {
            if (d.object == object) {
                return d.color;
            }
        }
        return engine::Color{0, 0, 0, 0};
    };
    EXPECT_EQ(colourOf("A"), (engine::Color{1, 1, 0, 1}));
    EXPECT_EQ(colourOf("B"), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(shared.color("_Color"), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(b.drawnMaterial(), &shared);

    engine::Material& other = material("Other", {0, 1, 0, 1});
    a.material = &other;
    rt.step();
    EXPECT_EQ(colourOf("A"), (engine::Color{0, 1, 0, 1}));
    EXPECT_NE(a.materialInstance(), own); // a fresh copy, of the new material
    EXPECT_EQ(a.materialInstance()->color("_Color"), (engine::Color{0, 1, 0, 1}));
}

// Bad data never stops drawing: an unknown shader or a missing material draws magenta with the fallback,
// an unknown mesh draws nothing; each is logged once, naming what is wrong, not every frame.
TEST_F(RenderFixture, BadSurfacesFallBackAndAreLoggedOnce) {
    engine::LogCapture log;
    camera();
    engine::Material& odd = material("Odd", {0, 1, 0, 1});
    odd.setShader("Glossy");
    engine::Material& unlit = material("Flat", {0, 1, 0, 1});
    unlit.setShader("Unlit");
    box("odd", {0, 0, 0}, &odd);
    box("bare", {0, 0, 1}, nullptr);
    box("flat", {0, 0, 2}, &unlit);
    box("nothing", {0, 0, 3}, &unlit, "Teapot");
    rt.runFrames(3);

    const engine::Color magenta{1, 0, 1, 1};
    const auto& draws = recorded().draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].object, "odd");
    EXPECT_EQ(draws[0].shader, engine::ShaderKind::Fallback);
    EXPECT_EQ(draws[0].color, magenta);
    EXPECT_EQ(draws[1].object, "bare");
    EXPECT_EQ(draws[1].shader, engine::ShaderKind::Fallback);
    EXPECT_EQ(draws[1].color, magenta);
    EXPECT_EQ(draws[2].shader, engine::ShaderKind::Unlit);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 3u);
    EXPECT_TRUE(log.contains("material 'Odd' names the unknown shader 'Glossy'"));
    EXPECT_TRUE(log.contains("mesh renderer of 'bare' has no material"));
    EXPECT_TRUE(log.contains("mesh renderer of 'nothing' names no mesh called 'Teapot'"));
}

// Left-handed view and projection: what is ahead of the camera (+Z) is drawn, +X to the right, +Y up.
TEST_F(RenderFixture, CameraMatricesAreLeftHanded) {
    engine::Camera& c = camera("Camera", {0, 1, -5});
    const glm::mat4 clip = c.projectionMatrix(1.0f) * c.viewMatrix();
    auto ndc = [&](glm::vec3 world) {
        const glm::vec4 p = clip * glm::vec4(world, 1.0f);
        return glm::vec3(p) / p.w;
    };
    const glm::vec3 ahead = ndc({0, 1, 5});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
    EXPECT_GT(ahead.z, -1.0f);
    EXPECT_LT(ahead.z, 1.0f);
    EXPECT_GT(ndc({1, 1, 5}).x, 0.0f);
    EXPECT_GT(ndc({0, 2, 5}).y, 0.0f);
    EXPECT_LT(ndc({0, 1, 2}).z, ahead.z);                          // nearer is smaller depth
    EXPECT_LT((c.viewMatrix() * glm::vec4(0, 1, -10, 1)).z, 0.0f); // behind the camera

    // Turned 90° about Y, it looks along world +X.
    c.transform().setLocalEulerAngles({0, 90, 0});
    const glm::vec4 right = c.viewMatrix() * glm::vec4(10, 1, -5, 1);
    EXPECT_NEAR(right.z, 10.0f, 1e-4f);
}

// The main camera is the first on an object tagged "MainCamera", whatever other cameras there are.
TEST_F(RenderFixture, TheMainCameraIsTheFirstTaggedOne) {
    EXPECT_EQ(engine::Camera::main(rt), nullptr);
    camera("Other");
    engine::Camera& tagged = camera("Main");
    tagged.sceneObject().setTag("MainCamera");
    camera("Later").sceneObject().setTag("MainCamera");
    EXPECT_EQ(engine::Camera::main(rt), &tagged);
}

// A stand-in camera (the boot scene's) gives way to a level's own: it is neither drawn nor the main
// camera while another camera is live, and comes back when that one goes.
TEST_F(RenderFixture, AStandInCameraGivesWayToAnyOtherLiveCamera) {
    engine::Camera& boot = camera("Boot");
    boot.standIn = true;
    boot.sceneObject().setTag("MainCamera");
    rt.step();
    ASSERT_EQ(recorded().passes().size(), 1u);
    EXPECT_EQ(engine::Camera::main(rt), &boot);

    engine::Camera& level = camera("Level");
    level.sceneObject().setTag("MainCamera");
    level.depth = -5; // lower depth: it would draw first, yet the stand-in still steps aside
    rt.step();
    ASSERT_EQ(recorded().passes().size(), 1u);
    EXPECT_EQ(recorded().passes()[0].cameraName, "Level");
    EXPECT_TRUE(recorded().passes()[0].clearColour);
    EXPECT_EQ(engine::Camera::main(rt), &level);

    level.setEnabled(false);
    rt.step();
    ASSERT_EQ(recorded().passes().size(), 1u);
    EXPECT_EQ(recorded().passes()[0].cameraName, "Boot");
    EXPECT_EQ(engine::Camera::main(rt), &boot);
}

// The frame's light reaches every pass: the direction its rays travel and its colour times intensity.
TEST_F(RenderFixture, TheFirstLiveLightLightsThePass) {
    camera();
    engine::Light& sun = light({90, 0, 0}); // pointing straight down
    sun.color = {1, 0.5f, 0.25f, 1};
    sun.intensity = 2;
    light({0, 0, 0}).color = {0, 0, 0, 1}; // a second light is not used
    rt.step();
    const auto& pass = recorded().passes().at(0);
    EXPECT_NEAR(pass.lightDirection.y, -1.0f, 1e-5f);
    EXPECT_EQ(pass.lightColor, (engine::Color{2, 1, 0.5f, 1}));
    EXPECT_EQ(pass.ambientColor, sun.ambientColor);
}

// The overlay hook runs after the scene's surfaces, once a frame, with cameras or without.
TEST_F(RenderFixture, TheOverlayRunsAfterTheSceneEachFrame) {
    camera();
    engine::Material& m = material("M", {1, 1, 1, 1});
    box("A", {0, 0, 0}, &m);
    std::vector<size_t> drawsSeen;
    auto connection = renderer.overlay.connect(
        [&](engine::Renderer& r) { drawsSeen.push_back(r.nullBackend()->draws().size()); });
    rt.runFrames(2);
    EXPECT_EQ(drawsSeen, (std::vector<size_t>{1, 1}));
}

} // namespace

namespace {

// An instanced draw is one draw call of all its transforms, for every camera that sees its layer, in
// the frame it was asked for only; the limit is 1023 transforms.
TEST_F(RenderFixture, AnInstancedDrawIsOneCallOfAllItsTransformsForOneFrame) {
    camera("Sees all");
    camera("Sees layer 3").cullingMask = engine::layerBit(3);
    engine::Material& m = material("Tuft", {0, 1, 0, 1});
    engine::SceneObject* owner = rt.createObject("Grass");
    const auto mesh = engine::MeshLibrary::builtIn("Cube");
    std::vector<glm::mat4> models(1023, glm::mat4(1.0f));
    models[5][3] = glm::vec4(1, 2, 3, 1);

    ASSERT_TRUE(renderer.drawMeshInstanced(mesh, 0, &m, models, 0, owner));
    rt.step();
    const auto& draws = recorded().draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].kind, NullRenderBackend::DrawKind::Instanced);
    EXPECT_EQ(draws[0].camera, "Sees all");
    EXPECT_EQ(draws[0].object, "Grass");
    EXPECT_EQ(draws[0].instances, 1023u);
    EXPECT_EQ(draws[0].instanceModels, models);
    EXPECT_EQ(draws[0].triangles, 12u * 1023u);
    EXPECT_EQ(renderer.stats().drawCalls, 1);
    EXPECT_EQ(renderer.stats().triangles, 12 * 1023);

    rt.step(); // not asked again
    EXPECT_TRUE(recorded().draws().empty());

    // Nothing to draw is refused.
    EXPECT_FALSE(renderer.drawMeshInstanced(mesh, 0, &m, {}, 0, owner));
    EXPECT_FALSE(renderer.drawMeshInstanced(mesh, 1, &m, models, 0, owner)); // no second submesh
    EXPECT_FALSE(renderer.drawMeshInstanced(nullptr, 0, &m, models, 0, owner));
}

TEST_F(RenderFixture, AnInstancedDrawOfMoreThanTheLimitIsAContractFailure) {
    std::vector<glm::mat4> models(1024, glm::mat4(1.0f));
    EXPECT_CONTRACT_DEATH(
        renderer.drawMeshInstanced(engine::MeshLibrary::builtIn("Cube"), 0, nullptr, models, 0, nullptr),
        "at most 1023 transforms");
}

} // namespace

namespace {

// While a frame draws, the records are that frame's only, also after a frame that drew more.
TEST_F(RenderFixture, TheRecordsDuringAFrameAreItsOwn) {
    camera();
    engine::Material& m = material("M", {1, 1, 1, 1});
    box("A", {0, 0, 0}, &m);
    engine::MeshRenderer& b = box("B", {0, 0, 1}, &m);
    rt.step();
    b.setEnabled(false);
    std::vector<std::string> seen;
    auto connection = renderer.overlay.connect([&](engine::Renderer& r) {
        for (const auto& d : r.nullBackend()->draws()) {
            seen.push_back(d.object);
        }
    });
    rt.step();
    EXPECT_EQ(seen, std::vector<std::string>{"A"});
}

} // namespace
