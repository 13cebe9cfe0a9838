#include <glm/geometric.hpp>

#include "engine/render/TrailRenderer.h"
#include "support/RenderFixture.h"

namespace {

using engine::TrailRenderer;
using DrawKind = engine::NullRenderBackend::DrawKind;

class TrailRendererTest : public RenderFixture {
protected:
    TrailRenderer& trail(const std::string& name = "Comet") {
        engine::SceneObject* o = rt.createObject(name);
        auto* t = o->addComponent<TrailRenderer>();
        t->time = 1;
        t->minVertexDistance = 0.5f;
        return *t;
    }
    // Moves the object and samples at game time `now`, as a frame does.
    static void moveTo(TrailRenderer& t, glm::vec3 position, float now) {
        t.transform().setLocalPosition(position);
        t.sample(now);
    }
};

// Points are added once the object is far enough from the last, dropped once older than `time`; with
// emitting off nothing is added and the trail runs out; clear forgets everything.
TEST_F(TrailRendererTest, PointsComeWithDistanceAndGoWithAge) {
    TrailRenderer& t = trail();
    moveTo(t, {0, 0, 0}, 0.0f);
    moveTo(t, {0.2f, 0, 0}, 0.1f); // too near the last point
    moveTo(t, {0.6f, 0, 0}, 0.2f);
    moveTo(t, {1.2f, 0, 0}, 0.3f);
    ASSERT_EQ(t.pointCount(), 3);
    EXPECT_EQ(t.point(1), glm::vec3(0.6f, 0, 0));

    moveTo(t, {1.3f, 0, 0}, 1.15f); // the first point is 1.15 s old
    ASSERT_EQ(t.pointCount(), 2);
    EXPECT_EQ(t.point(0), glm::vec3(0.6f, 0, 0));

    t.emitting = false;
    moveTo(t, {5, 0, 0}, 1.25f);
    EXPECT_EQ(t.pointCount(), 1);
    moveTo(t, {6, 0, 0}, 2.0f);
    EXPECT_EQ(t.pointCount(), 0);

    t.emitting = true;
    moveTo(t, {0, 0, 0}, 2.1f);
    moveTo(t, {1, 0, 0}, 2.2f);
    t.clear();
    EXPECT_EQ(t.pointCount(), 0);
}

// In a frame the trail is one strip from its oldest point to the object, turned towards the camera,
// with the width and colour of each point's age.
TEST_F(TrailRendererTest, AFrameDrawsOneStripFacingTheCamera) {
    camera("Camera", {0, 0, -10});
    TrailRenderer& t = trail();
    t.time = 2;
    t.widthMultiplier = 0.5f;
    t.widthCurve.keys = {{0, 1, -1, -1}, {1, 0, -1, -1}}; // full at the object, none at the end
    t.colorGradient.colorKeys = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}};
    for (int i = 0; i <= 30; ++i) {
        t.transform().setLocalPosition({0.1f * static_cast<float>(i), 0, 0}); // 6 m/s along +X
        rt.step(1.0 / 60);
    }
    ASSERT_EQ(recorded().draws().size(), 1u);
    const auto& d = recorded().draws()[0];
    EXPECT_EQ(d.kind, DrawKind::Strip);
    EXPECT_EQ(d.object, "Comet");
    EXPECT_EQ(d.queue, engine::RenderQueue::Transparent); // without a material
    const auto& v = d.vertices;
    ASSERT_EQ(v.size(), static_cast<size_t>(t.pointCount()) * 2);
    EXPECT_EQ(d.triangles, v.size() - 2);

    // Seen from -Z, a ribbon along X spreads along Y; the newest pair is at the object, full width, red.
    const auto& headLow = v[v.size() - 2];
    const auto& headHigh = v[v.size() - 1];
    EXPECT_NEAR(glm::distance(headLow.position, headHigh.position), 0.5f, 1e-4f);
    EXPECT_NEAR(headLow.position.x, 3.0f, 1e-4f);
    EXPECT_NEAR(headLow.position.z, 0.0f, 1e-5f);
    EXPECT_NEAR(headLow.color.r, 1.0f, 1e-4f);
    // The oldest pair, half a second old: a quarter of the way, narrower and bluer.
    EXPECT_NEAR(glm::distance(v[0].position, v[1].position), 0.5f * 0.75f, 0.02f);
    EXPECT_NEAR(v[0].color.b, 0.25f, 0.02f);
}

} // namespace
