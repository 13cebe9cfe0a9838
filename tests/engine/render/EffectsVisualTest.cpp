#include <cmath>
#include <cstdlib>

#include <vector>

#include <glm/ext/matrix_transform.hpp>

#include "engine/core/data/MeshLibrary.h"
#include "engine/core/objects/Material.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "support/GlRenderFixture.h"
#include "support/TempFolder.h"

namespace {

using testing_support::matchesReference;

class EffectsVisualTest : public GlRenderFixture {};

const engine::Color kSky{0.2f, 0.3f, 0.4f, 1.0f};

// A burst of orange sparks flying out of a point in front of the camera and fading towards red.
TEST_F(EffectsVisualTest, ParticleBurst) {
    camera("Camera", {0, 0, -6}).clearColor = kSky;
    engine::SceneObject* o = rt.createObject("Sparks");
    o->setActive(false);
    auto* p = o->addComponent<engine::ParticleSystem>();
    p->randomSeed = 9;
    p->shape = engine::ParticleShape::Sphere;
    p->radius = 0.1f;
    p->rateOverTime = 0;
    p->bursts = {{0.0f, 60}};
    p->startSpeed = 3;
    p->startSize = 0.25f;
    p->startLifetime = 2;
    p->colorOverLifetime.colorKeys = {{0, {1, 0.8f, 0.2f, 1}}, {1, {1, 0.1f, 0, 1}}};
    o->setActive(true);
    for (int i = 0; i < 20; ++i) {
        rt.step(1.0 / 60);
    }
    const engine::Image image = lastPicture();
    EXPECT_TRUE(colourAt(image, 2, 2, kSky));
    EXPECT_EQ(p->particleCount(), 60);
    // Orange squares about the middle, none near the edges yet.
    int orange = 0;
    int outside = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (image.pixel(x, y)[0] > 200) {
                ++orange;
                outside += std::abs(x - 64) > 32 || std::abs(y - 64) > 32;
            }
        }
    }
    EXPECT_GT(orange, 150);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(matchesReference(image, "particle_burst"));
}

// A particle samples its material's picture across its quad: a picture whose left half is transparent
// draws only the right half of the square, and a white picture tinted by "_Color" keeps the tint.
TEST_F(EffectsVisualTest, AParticleShowsItsMaterialsPicture) {
    testing_support::TempFolder content(testing_support::TempFolder::Role::AppData, "textures");
    engine::Image half(4, 4);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            uint8_t* p = half.pixel(x, y);
            p[0] = 255, p[1] = 255, p[2] = 255, p[3] = x < 2 ? 0 : 255;
        }
    }
    std::string error;
    ASSERT_TRUE(half.writePng((content.path() / "textures/Half.png").string(), error)) << error;
    auto* m = rt.assets().add<engine::Material>("Puff");
    m->setColor("_Color", {1, 0.5f, 0, 1});
    m->setTexture("_MainTex", "textures/Half.png");
    m->setRenderQueue(engine::RenderQueue::Transparent);

    camera("Camera", {0, 0, -6}).clearColor = kSky;
    engine::SceneObject* o = rt.createObject("Puff");
    o->setActive(false);
    auto* p = o->addComponent<engine::ParticleSystem>();
    p->material = m;
    p->shape = engine::ParticleShape::Sphere;
    p->radius = 0;
    p->rateOverTime = 0;
    p->bursts = {{0.0f, 1}};
    p->startSpeed = 0;
    p->startSize = 3;
    p->startLifetime = 10;
    o->setActive(true);
    rt.step(1.0 / 60);
    const engine::Image image = lastPicture();
    // The quad spans the middle; its left half is sky, its right half the tint.
    EXPECT_TRUE(colourAt(image, 50, 64, kSky)) << "the transparent half was drawn";
    EXPECT_TRUE(colourAt(image, 78, 64, {1, 0.5f, 0, 1}, 12)) << "the opaque half is not the tint";
}

// A ribbon left by an object circling in front of the camera: wide and yellow at the object, thin and
// fading to blue at its end.
TEST_F(EffectsVisualTest, Trail) {
    camera("Camera", {0, 0, -6}).clearColor = kSky;
    engine::SceneObject* o = rt.createObject("Comet");
    auto* t = o->addComponent<engine::TrailRenderer>();
    t->time = 1;
    t->minVertexDistance = 0.05f;
    t->widthMultiplier = 0.4f;
    t->widthCurve.keys = {{0, 1, -1, -1}, {1, 0, -1, -1}};
    t->colorGradient.colorKeys = {{0, {1, 0.9f, 0.1f, 1}}, {1, {0.1f, 0.3f, 1, 1}}};
    t->colorGradient.alphaKeys = {{0, 1}, {1, 0}};
    for (int i = 0; i <= 50; ++i) {
        const float a = 0.1f * static_cast<float>(i);
        o->transform().setLocalPosition({1.8f * std::cos(a), 1.8f * std::sin(a), 0});
        rt.step(1.0 / 60);
    }
    const engine::Image image = lastPicture();
    EXPECT_TRUE(colourAt(image, 2, 2, kSky));
    EXPECT_TRUE(colourAt(image, 73, 96, {1, 0.9f, 0.1f, 1}, 30)) << "the head of the trail";
    EXPECT_TRUE(colourAt(image, 64, 64, kSky)) << "the middle of the circle";
    EXPECT_TRUE(matchesReference(image, "trail"));
}

// Instanced surfaces are lit as mesh renderers are: a ground drawn instanced gets the shadow of a box
// standing on it, and loses it when the light stops casting.
TEST_F(EffectsVisualTest, AnInstancedGroundReceivesShadows) {
    engine::Camera& c = camera("Camera", {0, 4, -6});
    c.transform().setLocalEulerAngles({35, 0, 0});
    c.clearColor = kSky;
    engine::Light& sun = light({45, 40, 0});
    sun.shadows = true;
    sun.shadowStrength = 1.0f;
    sun.shadowDistance = 15.0f;
    box("box", {0, 0.5f, 0}, &material("Box", {0.9f, 0.5f, 0.2f, 1}));
    engine::Material& ground = material("Ground", {0.8f, 0.8f, 0.8f, 1});
    engine::SceneObject* owner = rt.createObject("Ground");
    // Two halves of the ground, so the draw really has several instances.
    std::vector<glm::mat4> halves;
    for (float x : {-2.5f, 2.5f}) {
        halves.push_back(glm::scale(glm::translate(glm::mat4(1.0f), {x, -0.55f, 0}), {5, 0.1f, 10}));
    }
    auto frame = [&] {
        EXPECT_TRUE(
            renderer.drawMeshInstanced(engine::MeshLibrary::builtIn("Cube"), 0, &ground, halves, 0, owner));
        return picture();
    };
    const engine::Image shadowed = frame();
    EXPECT_TRUE(colourAt(shadowed, 2, 2, kSky));
    sun.shadows = false;
    const engine::Image open = frame();
    int darker = 0;
    int groundPixels = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const uint8_t* a = shadowed.pixel(x, y);
            const uint8_t* b = open.pixel(x, y);
            EXPECT_LE(a[0], b[0] + 2) << "a shadow never lightens (" << x << ", " << y << ")";
            darker += a[0] + 30 < b[0] ? 1 : 0;
            // Light grey in the open picture: the ground, not the box, the sky or the error colour.
            groundPixels += b[0] > 150 && std::abs(b[0] - b[1]) < 20 && std::abs(b[1] - b[2]) < 40 ? 1 : 0;
        }
    }
    EXPECT_GT(groundPixels, 1000) << "the instanced ground is drawn lit, not in the error colour";
    EXPECT_GT(darker, 100) << "the box casts a shadow of some size on it";
}

} // namespace
