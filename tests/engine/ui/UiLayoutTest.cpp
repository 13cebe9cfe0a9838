#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "UiFixture.h"
#include "engine/core/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiLayout.h"

namespace {

using engine::CanvasScale;

class UiLayoutTest : public UiFixture {};

// Elements placed in a 400 x 200 parent centred on a 1000 x 2000 canvas (parent spans 300..700 by
// 900..1100 in canvas units): where the element's rectangle lands.
TEST_F(UiLayoutTest, AnchorsPivotSizeAndPositionPlaceTheRectangle) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, size, position;
        glm::vec2 low, high; // expected bottom-left and top-right corners in canvas units
    };
    const Case cases[] = {
        {"centred point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {450, 975},
         {550, 1025}},
        {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, -20}, {460, 955}, {560, 1005}},
        {"bottom-left pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {0, 0},
         {500, 1000},
         {600, 1050}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}, {600, 1050}, {700, 1100}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {300, 900}, {700, 1100}},
        {"stretched, inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {310, 910}, {690, 1090}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, 0}, {300, 1060}, {700, 1100}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {5, 0}, {305, 900}, {505, 1100}},
    };
    engine::Canvas& c = canvas();
    engine::UiRect& parent = box(c, "Parent", {400, 200});
    for (const Case& k : cases) {
        engine::UiRect& e = element(parent, k.what, k.anchorMin, k.anchorMax, k.pivot, k.size, k.position);
        ui.layout();
        EXPECT_TRUE(near2(canvasPoint(e, minCorner(e)), k.low)) << k.what;
        EXPECT_TRUE(near2(canvasPoint(e, maxCorner(e)), k.high)) << k.what;
        // The pivot is the origin of the element's own space.
        EXPECT_TRUE(near2(canvasPoint(e, {0, 0}), k.low + (k.high - k.low) * k.pivot)) << k.what;
        e.sceneObject().setActive(false);
    }
}

// Scale and rotation about Z turn the rectangle about its pivot, and the parent's apply to children.
TEST_F(UiLayoutTest, ScaleAndRotationApplyAroundThePivot) {
    engine::Canvas& c = canvas();
    engine::UiRect& parent = box(c, "Parent", {400, 200});
    engine::UiRect& e = element(parent, "E", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    e.transform().setLocalScale({2, 3, 1});
    ui.layout();
    EXPECT_TRUE(near2(canvasPoint(e, maxCorner(e)), {500 + 200, 1000 + 150}));

    e.transform().setLocalScale({1, 1, 1});
    e.transform().setLocalEulerAngles({0, 0, 90}); // a quarter turn: +X onto +Y
    ui.layout();
    EXPECT_TRUE(near2(canvasPoint(e, {100, 0}), {500, 1100}));

    // The parent's turn carries the child: the child's pivot moves round the parent's.
    e.transform().setLocalEulerAngles({0, 0, 0});
    e.setAnchoredPosition({50, 0});
    parent.transform().setLocalEulerAngles({0, 0, 180});
    ui.layout();
    EXPECT_TRUE(near2(canvasPoint(e, {0, 0}), {450, 1000}));
    EXPECT_TRUE(near2(canvasPoint(e, {100, 0}), {350, 1000}));
}

// A screen canvas's units: drawable pixels over the scale factor, blending the width and height ratios
// logarithmically by `match`.
TEST_F(UiLayoutTest, CanvasScaleModes) {
    struct Case {
        CanvasScale scale;
        glm::vec2 screen;
        float match;
        float factor;
    };
    const Case cases[] = {
        {CanvasScale::WithScreen, {1080, 1920}, 0.5f, 1.0f},
        {CanvasScale::WithScreen, {2160, 3840}, 0.5f, 2.0f},
        {CanvasScale::WithScreen, {540, 1920}, 0.0f, 0.5f},
        {CanvasScale::WithScreen, {540, 1920}, 1.0f, 1.0f},
        {CanvasScale::WithScreen, {540, 1920}, 0.5f, std::sqrt(0.5f)},
        {CanvasScale::WithScreen, {2160, 960}, 0.5f, 1.0f}, // twice as wide, half as high
        {CanvasScale::ConstantPixels, {2160, 3840}, 0.5f, 1.0f},
    };
    engine::Canvas& c = canvas("Canvas");
    engine::UiRect& full = element(c, "Full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    for (const Case& k : cases) {
        c.scale = k.scale;
        c.match = k.match;
        screen(k.screen);
        ui.layout();
        EXPECT_NEAR(c.scaleFactor(), k.factor, 1e-4f)
            << k.screen.x << "x" << k.screen.y << " match " << k.match;
        EXPECT_NEAR(full.width(), k.screen.x / k.factor, 1e-2f);
        // Whatever the units, a full-screen element covers the drawable exactly.
        EXPECT_TRUE(near2(pixelPoint(full, maxCorner(full)), k.screen, 1e-2f));
        EXPECT_TRUE(near2(pixelPoint(full, minCorner(full)), {0, 0}, 1e-2f));
    }
}

TEST_F(UiLayoutTest, ScreenCentreAndHitTestsFollowTheLayout) {
    engine::Canvas& c = canvas("Canvas", CanvasScale::WithScreen);
    c.referenceResolution = {500, 1000}; // two pixels a unit on the 1000 x 2000 screen
    engine::UiRect& b = element(c, "Button", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20});
    ui.layout();
    EXPECT_TRUE(near2(engine::UiSystem::screenCenter(b.sceneObject()), {120, 90}));
    EXPECT_TRUE(b.containsScreenPoint({21, 41}));
    EXPECT_TRUE(b.containsScreenPoint({219, 139}));
    EXPECT_FALSE(b.containsScreenPoint({221, 90}));
    EXPECT_FALSE(b.containsScreenPoint({120, 39}));
}

// Inactive objects are not walked; an object without a rectangle is left out with its subtree, said once.
TEST_F(UiLayoutTest, InactiveAndRectlessObjectsAreSkipped) {
    engine::Canvas& c = canvas();
    engine::UiRect& hidden = box(c, "Hidden", {10, 10});
    engine::UiRect& under = box(hidden, "Under", {10, 10});
    hidden.sceneObject().setActive(false);
    engine::SceneObject* plain = rt.createObject("Plain");
    plain->transform().setParent(&c.transform(), false);
    engine::SceneObject* below = rt.createObject("Below");
    below->transform().setParent(&plain->transform(), false);
    engine::UiRect& lost = *below->addComponent<engine::UiRect>();

    engine::LogCapture log;
    ui.layout();
    ui.layout();
    EXPECT_EQ(under.width(), 0.0f);
    EXPECT_EQ(lost.width(), 0.0f);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.contains("'Plain' has no UiRect"));

    hidden.sceneObject().setActive(true);
    ui.layout();
    EXPECT_EQ(under.width(), 10.0f);
}

// An element destroyed during a frame (a list rebuilt on show) is out of the UI at once, though its
// object lasts to the frame's end; it is not mistaken for an object without a rectangle.
TEST_F(UiLayoutTest, AnElementDestroyedThisFrameIsLeftOutQuietly) {
    engine::Canvas& c = canvas();
    engine::UiRect& marker = box(c, "Marker", {10, 10});
    ui.layout();
    engine::LogCapture log;
    rt.destroy(&marker.sceneObject());
    ui.layout();
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0u) << ::testing::PrintToString(log.texts());
}

// The layout runs at the input phase, so a frame's pointer events see the frame's rectangles, and a
// disabled canvas is not laid out.
TEST_F(UiLayoutTest, EveryFrameLaysOutTheLiveCanvases) {
    engine::Canvas& c = canvas();
    engine::UiRect& e = box(c, "E", {10, 10});
    rt.step();
    EXPECT_EQ(e.width(), 10.0f);
    e.sizeDelta = {30, 10};
    c.setEnabled(false);
    rt.step();
    EXPECT_EQ(e.width(), 10.0f);
    c.setEnabled(true);
    rt.step();
    EXPECT_EQ(e.width(), 30.0f);
}

// A world canvas's units are placed by its object; its rectangles map to pixels through the camera.
TEST_F(UiLayoutTest, WorldCanvasMapsThroughTheMainCamera) {
    engine::SceneObject* cam = rt.createObject("Camera");
    cam->setTag("MainCamera");
    cam->transform().setLocalPosition({0, 0, -10});
    cam->addComponent<engine::Camera>();
    engine::Canvas& c = canvas("World");
    c.space = engine::CanvasSpace::World;
    c.getComponent<engine::UiRect>()->sizeDelta = {200, 100};
    c.transform().setLocalScale({0.01f, 0.01f, 0.01f}); // a centimetre a unit
    engine::UiRect& e = element(c, "Bar", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    ui.layout();
    EXPECT_EQ(e.width(), 200.0f);
    // The canvas's pivot is straight ahead: the centre of the drawable.
    EXPECT_TRUE(near2(pixelPoint(e, {0, 0}), {500, 1000}, 0.5f));
    const glm::vec2 right = pixelPoint(e, {100, 0});
    EXPECT_GT(right.x, 500.0f);
    EXPECT_NEAR(right.y, 1000.0f, 0.5f);
}

} // namespace
