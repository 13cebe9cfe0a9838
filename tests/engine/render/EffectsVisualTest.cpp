#include <cmath>
#include <cstdlib>

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "support/GlRenderFixture.h"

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

} // namespace
