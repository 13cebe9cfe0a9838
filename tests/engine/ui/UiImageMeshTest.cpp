#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiImageMesh.h"

namespace {

using engine::FillMethod;
using engine::ImageType;
using engine::UiQuad;

// The quads of an image in a 100 x 50 rectangle centred on its pivot, its picture the whole of a page.
class UiImageMeshTest : public UiFixture {
protected:
    UiImageMeshTest() : img(image(canvas(), "Image", {100, 50})) {
        region.page = 0;
        region.uv = {0, 0, 1, 1};
        region.pixels = {100, 50};
    }

    std::vector<UiQuad> build() {
        std::vector<UiQuad> out;
        engine::UiImageMesh::build(img, rect, region, false, {0.5f, 0.5f}, out);
        return out;
    }

    static float area(const std::vector<UiQuad>& quads) {
        float sum = 0.0f;
        for (const UiQuad& q : quads) {
            float twice = 0.0f;
            for (int i = 0; i < 4; ++i) {
                const glm::vec2 a = q.position[i];
                const glm::vec2 b = q.position[(i + 1) % 4];
                twice += a.x * b.y - b.x * a.y;
            }
            sum += std::abs(twice) * 0.5f;
        }
        return sum;
    }
    static glm::vec4 extents(const std::vector<UiQuad>& quads) {
        glm::vec2 low(1e9f), high(-1e9f);
        for (const UiQuad& q : quads) {
            for (const glm::vec2& p : q.position) {
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
        }
        return {low, high};
    }

    engine::UiImage& img;
    engine::UiAtlasRegion region;
    glm::vec4 rect{-50, -25, 100, 50};
};

TEST_F(UiImageMeshTest, SimpleStretchesOrFitsKeepingTheAspect) {
    std::vector<UiQuad> q = build();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(extents(q), glm::vec4(-50, -25, 50, 25));
    // Left-bottom first, its picture's bottom-left texel (v counts down from the top).
    EXPECT_EQ(q[0].uv[0], glm::vec2(0, 1));
    EXPECT_EQ(q[0].uv[2], glm::vec2(1, 0));

    region.pixels = {50, 50}; // a square picture in a wide rectangle: centred, as high as the rectangle
    img.preserveAspect = true;
    EXPECT_EQ(extents(build()), glm::vec4(-25, -25, 25, 25));
}

// Filled images: how much of the rectangle is covered and where.
TEST_F(UiImageMeshTest, FillsCoverTheirShareFromTheirOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float share;       // of the rectangle's area
        glm::vec4 extents; // low x, low y, high x, high y; unchecked when the share is 0
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {-50, -25, -25, 25}},
        {FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {25, -25, 50, 25}},
        {FillMethod::Horizontal, 0, true, 0.0f, 0.0f, {}},
        {FillMethod::Vertical, 0, true, 0.5f, 0.5f, {-50, -25, 50, 0}},
        {FillMethod::Vertical, 1, true, 0.5f, 0.5f, {-50, 0, 50, 25}},
        {FillMethod::Vertical, 0, true, 1.0f, 1.0f, {-50, -25, 50, 25}},
        {FillMethod::Radial, 0, true, 0.0f, 0.0f, {}},
        {FillMethod::Radial, 0, true, 0.125f, 0.125f, {-50, -25, 0, 0}}, // up to the bottom-left corner
        {FillMethod::Radial, 0, true, 0.25f, 0.25f, {-50, -25, 0, 0}},   // clockwise from the bottom: left
        {FillMethod::Radial, 0, false, 0.25f, 0.25f, {0, -25, 50, 0}},   // the other way: right
        {FillMethod::Radial, 2, true, 0.25f, 0.25f, {0, 0, 50, 25}},     // from the top, clockwise
        {FillMethod::Radial, 1, true, 0.5f, 0.5f, {-50, -25, 50, 0}},    // from the right: the lower half
        {FillMethod::Radial, 3, false, 0.5f, 0.5f, {-50, -25, 50, 0}},   // from the left, anticlockwise
        {FillMethod::Radial, 0, true, 1.0f, 1.0f, {-50, -25, 50, 25}},
    };
    img.type = ImageType::Filled;
    for (const Case& k : cases) {
        img.fillMethod = k.method;
        img.fillOrigin = k.origin;
        img.fillClockwise = k.clockwise;
        img.setFillAmount(k.amount);
        const std::vector<UiQuad> q = build();
        const char* method = k.method == FillMethod::Radial ? "radial" : "straight";
        EXPECT_NEAR(area(q), k.share * 5000.0f, 0.5f)
            << method << " origin " << k.origin << " at " << k.amount;
        if (k.share > 0.0f) {
            EXPECT_EQ(extents(q), k.extents) << method << " origin " << k.origin << " at " << k.amount;
        } else {
            EXPECT_TRUE(q.empty());
        }
    }
}

// A radial fill ends exactly on its angle, not on a step: at 0.3 clockwise from the bottom the edge is
// 108 degrees round, 18 past the left edge's midpoint, and the texture follows the corners.
TEST_F(UiImageMeshTest, RadialFillEndsOnItsExactAngle) {
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Radial;
    img.setFillAmount(0.3f);
    const std::vector<UiQuad> q = build();
    ASSERT_EQ(q.size(), 2u);
    const glm::vec2 end = q[1].position[3];
    const float t = 0.5f * std::tan(glm::radians(18.0f)); // in fractions of the rectangle
    EXPECT_NEAR(end.x, -50.0f, 1e-3f);
    EXPECT_NEAR(end.y, t * 50.0f, 1e-3f);
    EXPECT_NEAR(q[1].uv[3].x, 0.0f, 1e-5f);
    EXPECT_NEAR(q[1].uv[3].y, 0.5f - t, 1e-5f);
}

TEST_F(UiImageMeshTest, NineSliceCornersKeepTheirSize) {
    img.type = ImageType::Sliced;
    img.border = {16, 8, 16, 8}; // left, bottom, right, top, in the picture's pixels
    rect = {0, 0, 200, 100};
    std::vector<UiQuad> q = build();
    ASSERT_EQ(q.size(), 9u);
    // Bottom-left corner: 16 x 8 units, the picture's own 16 x 8 pixels.
    EXPECT_EQ(extents({q[0]}), glm::vec4(0, 0, 16, 8));
    EXPECT_NEAR(q[0].uv[2].x, 16.0f / 100.0f, 1e-6f);
    EXPECT_NEAR(q[0].uv[2].y, 1.0f - 8.0f / 50.0f, 1e-6f);
    // Top-right corner and the stretched centre.
    EXPECT_EQ(extents({q[8]}), glm::vec4(184, 92, 200, 100));
    EXPECT_EQ(extents({q[4]}), glm::vec4(16, 8, 184, 92));
    EXPECT_NEAR(area(q), 200.0f * 100.0f, 1e-2f);

    // Too narrow for both borders: they shrink alike and the middle column goes.
    rect = {0, 0, 16, 100};
    q = build();
    EXPECT_EQ(q.size(), 6u);
    EXPECT_EQ(extents({q[0]}), glm::vec4(0, 0, 8, 8));
}

} // namespace
