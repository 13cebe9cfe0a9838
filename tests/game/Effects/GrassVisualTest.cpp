#include "game/Effects/GrassRenderer.h"
#include "support/GlRenderFixture.h"

namespace {

using testing_support::matchesReference;

class GrassVisualTest : public GlRenderFixture {};

// A patch of thin, tall, turned boxes standing on a grey plane, lit from above, seen from a little above.
TEST_F(GrassVisualTest, Grass) {
    const engine::Color sky{0.55f, 0.7f, 0.9f, 1.0f};
    engine::Camera& c = camera("Camera", {0, 2.5f, -6});
    c.transform().setLocalEulerAngles({20, 0, 0});
    c.clearColor = sky;
    light({60, -30, 0});
    box("ground", {0, 0, 0}, &material("Ground", {0.45f, 0.4f, 0.35f, 1}), "Plane")
        .transform()
        .setLocalScale({0.8f, 1, 0.8f});
    engine::SceneObject* o = rt.createObject("Grass");
    auto* g = o->addComponent<Effects::GrassRenderer>();
    g->Mesh.name = "Cube";
    g->Material = &material("Tuft", {0.25f, 0.75f, 0.2f, 1});
    g->Seed = 3;
    g->Size = {6, 6};
    g->Density = 8;
    g->ScaleMin = {0.04f, 0.2f, 0.04f};
    g->ScaleMax = {0.08f, 0.6f, 0.08f};
    g->RotationMin = {-15, 0, -15};
    g->RotationMax = {15, 360, 15};
    const engine::Image image = picture();
    EXPECT_EQ(g->matrices.size(), 288u);
    EXPECT_TRUE(colourAt(image, 2, 2, sky));
    int green = 0; // tufts, greener than anything else in the picture
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const uint8_t* p = image.pixel(x, y);
            green += p[1] > p[0] + 60 && p[1] > p[2] + 60;
        }
    }
    EXPECT_GT(green, 300);
    EXPECT_TRUE(matchesReference(image, "grass"));
}

} // namespace
