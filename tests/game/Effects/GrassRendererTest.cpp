#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/base/Random.h"
#include "engine/core/objects/Rotation.h"
#include "game/Effects/GrassRenderer.h"
#include "support/RenderFixture.h"

namespace {

using Effects::GrassRenderer;
using DrawKind = engine::NullRenderBackend::DrawKind;

class GrassRendererTest : public RenderFixture {
protected:
    GrassRenderer& grass(glm::vec2 size, float density, glm::vec3 position = {0, 0, 0}) {
        engine::SceneObject* o = rt.createObject("Grass");
        o->transform().setLocalPosition(position);
        auto* g = o->addComponent<GrassRenderer>();
        g->Mesh.name = "Cube";
        g->Material = &material("Tuft", {0.3f, 0.8f, 0.2f, 1});
        g->Size = size;
        g->Density = density;
        return *g;
    }
};

// The count is floor(area x density); from 1024 on it is clamped to 1023 with a warning that names the
// count, the limit and the density that would fit; an empty or negative area, or no density, draws none.
TEST_F(GrassRendererTest, TheCountIsClampedWithAWarningAndEmptyLayoutsDrawNothing) {
    struct Case {
        glm::vec2 size;
        float density;
        size_t count;
        const char* warning; // nullptr: none
    };
    // size, density, instances, warning
    const Case cases[] = {
        {{10, 10}, 10, 1000, nullptr},
        {{10, 11}, 10, 1023, "Grass number 1100 exceeded. Max 1023. Recommended density = 9"},
        {{32, 32}, 1, 1023, "Grass number 1024 exceeded. Max 1023. Recommended density = 0"},
        {{1023, 1}, 1, 1023, nullptr},
        {{0, 5}, 10, 0, nullptr},
        {{10, 10}, 0, 0, nullptr},
        {{-2, 3}, 10, 0, nullptr},
        {{0.3f, 0.3f}, 10, 0, nullptr}, // 0.9 of an instance
        // Set by code past the table's limits: a count no 64-bit integer holds is still written whole.
        {{1e4f, 1e4f},
         1e12f,
         1023,
         "Grass number 100000002004087734272 exceeded. Max 1023. Recommended density = 0"},
    };
    camera();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.x) + " x " + std::to_string(c.size.y) + " at " +
                     std::to_string(c.density));
        engine::LogCapture log;
        GrassRenderer& g = grass(c.size, c.density);
        rt.step();
        EXPECT_EQ(g.matrices.size(), c.count);
        if (c.warning) {
            ASSERT_EQ(log.count(engine::LogLevel::Warning), 1u);
            EXPECT_EQ(log.lines()[0].text, c.warning);
        } else {
            EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u);
        }
        // One instanced draw a frame of every instance, or no draw at all.
        const auto& draws = recorded().draws();
        if (c.count == 0) {
            EXPECT_TRUE(draws.empty());
        } else {
            ASSERT_EQ(draws.size(), 1u);
            EXPECT_EQ(draws[0].kind, DrawKind::Instanced);
            EXPECT_EQ(draws[0].instances, c.count);
            EXPECT_EQ(draws[0].instanceModels, g.matrices);
        }
        rt.destroy(&g.sceneObject());
        rt.step();
    }
}

// The layout is the shared generator seeded with Seed, eight draws per instance in a fixed order
// (u, v, the scale's x, y, z, the rotation's x, y, z), at the object's position when it starts.
TEST_F(GrassRendererTest, TheLayoutFollowsTheSeedAndTheOrderOfDraws) {
    GrassRenderer& g = grass({4, 2}, 1, {10, 1, -5});
    g.Seed = 77;
    g.ScaleMin = {0.5f, 1, 2};
    g.ScaleMax = {1, 3, 4};
    g.RotationMin = {-10, 0, 5};
    g.RotationMax = {10, 360, 15};
    rt.step();
    ASSERT_EQ(g.matrices.size(), 8u);

    engine::Random::seed(77);
    for (const glm::mat4& m : g.matrices) {
        const float u = engine::Random::range(-0.5f, 0.5f);
        const float v = engine::Random::range(-0.5f, 0.5f);
        glm::vec3 s, r;
        for (int i = 0; i < 3; ++i) {
            s[i] = engine::Random::range(g.ScaleMin[i], g.ScaleMax[i]);
        }
        for (int i = 0; i < 3; ++i) {
            r[i] = engine::Random::range(g.RotationMin[i], g.RotationMax[i]);
        }
        const glm::mat4 expected = glm::translate(glm::mat4(1.0f), {10 + 4 * u, 1, -5 + 2 * v}) *
                                   glm::mat4_cast(engine::Rotation::fromEuler(r)) *
                                   glm::scale(glm::mat4(1.0f), s);
        EXPECT_EQ(m, expected);
        EXPECT_EQ(m[3].y, 1.0f); // every tuft at the object's height
    }
    // Seeding moved the shared sequence: what others draw next follows from the seed.
    const uint32_t expectedNext = engine::Random::next();
    engine::Random::seed(77);
    for (int i = 0; i < 8 * 8; ++i) {
        engine::Random::value();
    }
    EXPECT_EQ(engine::Random::next(), expectedNext);

    // The same settings give the same layout on every start; moving the object later moves nothing.
    const std::vector<glm::mat4> first = g.matrices;
    engine::Random::seed(1234);
    GrassRenderer& again = grass({4, 2}, 1, {10, 1, -5});
    again.Seed = 77;
    again.ScaleMin = g.ScaleMin;
    again.ScaleMax = g.ScaleMax;
    again.RotationMin = g.RotationMin;
    again.RotationMax = g.RotationMax;
    rt.step();
    EXPECT_EQ(again.matrices, first);
    g.transform().setLocalPosition({0, 50, 0});
    g.transform().setLocalEulerAngles({0, 90, 0});
    rt.step();
    EXPECT_EQ(g.matrices, first);
}

// Without a mesh it draws nothing and says so once; without a material it draws in the error colour.
TEST_F(GrassRendererTest, AMissingMeshIsLoggedOnceAndAMissingMaterialDrawsMagenta) {
    camera();
    engine::LogCapture log;
    GrassRenderer& noMesh = grass({2, 2}, 1);
    noMesh.Mesh.name = "Haystack";
    GrassRenderer& noMaterial = grass({2, 2}, 1, {0, 0, 5});
    noMaterial.Material = nullptr;
    rt.runFrames(3);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains("the grass of 'Grass' names no mesh called 'Haystack'"));
    ASSERT_EQ(recorded().draws().size(), 1u);
    EXPECT_EQ(recorded().draws()[0].shader, engine::ShaderKind::Fallback);
    EXPECT_EQ(recorded().draws()[0].color, (engine::Color{1, 0, 1, 1}));
}

} // namespace
