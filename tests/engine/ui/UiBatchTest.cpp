#include <string>

#include "UiFixture.h"
#include "engine/core/base/Log.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderStats.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiScrollSnap.h"
#include "support/TempFolder.h"

namespace {

using engine::NullRenderBackend;

// Another type that clips what lies below it, so each canvas's image is a run of its own.
class TestViewport : public engine::Component {
    ENGINE_TYPE_INLINE(TestViewport, engine::Component)

public:
    static void describe(engine::TypeBuilder<TestViewport>&) {}
};

// The UI drawn through the null backend, with the app's pictures in a temporary folder.
class UiBatchTest : public UiFixture {
protected:
    UiBatchTest() : appData(testing_support::TempFolder::Role::AppData, "ui") {}

    // A picture of w x h pixels in one colour under textures/.
    void picture(const std::string& name, int w, int h) {
        engine::Image image(w, h);
        std::fill(image.bytes().begin(), image.bytes().end(), uint8_t{200});
        std::string error;
        std::filesystem::create_directories((appData.path() / "textures" / name).parent_path());
        ASSERT_TRUE(image.writePng((appData.path() / "textures" / name).string(), error)) << error;
    }

    const std::vector<NullRenderBackend::ScreenRecord>& drawn() { return recorded().screenDraws(); }

    testing_support::TempFolder appData;
};

// A screen of images, pictures and labels from one atlas page is one draw call, counted in the stats.
TEST_F(UiBatchTest, AScreenFromOnePageIsOneDrawCall) {
    picture("UI/Panel.png", 32, 32);
    engine::Canvas& c = canvas();
    for (int i = 0; i < 5; ++i) {
        image(c, "Plain" + std::to_string(i), {50, 50}, {float(i) * 60, 0});
    }
    image(c, "Panel", {100, 100}).sprite = "UI/Panel.png";
    label(c, "Score", {300, 80}, "Score 120");
    label(c, "Coins", {300, 80}, "42");
    rt.step();

    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(ui.lastDrawCalls(), 1);
    EXPECT_EQ(renderer.stats().drawCalls, 1) << "the UI's draws are the frame's";
    EXPECT_EQ(drawn()[0].textureName, "UI atlas 0");
    EXPECT_EQ(drawn()[0].clip, glm::ivec4(0));
    // Six quads of images and a quad a visible glyph ("Score120" and "42").
    EXPECT_EQ(drawn()[0].vertices.size(), (6u + 10u) * 4u);
    // Drawable pixels: the first plain image, 50 units at a pixel a unit, centred on the screen.
    EXPECT_EQ(drawn()[0].vertices[0].position, glm::vec2(475, 975));
    EXPECT_EQ(drawn()[0].vertices[2].position, glm::vec2(525, 1025));
}

// A page list's viewport clips its subtree: a clip change splits the run, and the clip is the viewport's
// pixels.
TEST_F(UiBatchTest, AClipChangeSplitsTheRun) {
    engine::Canvas& c = canvas();
    image(c, "Before", {10, 10});
    engine::UiImage& viewport = image(c, "Viewport", {200, 100}, {-100, 0});
    viewport.sceneObject().addComponent<engine::UiScrollSnap>();
    image(viewport, "Inside", {10, 10});
    image(viewport, "Also inside", {10, 10});
    image(c, "After", {10, 10});
    rt.step();

    ASSERT_EQ(drawn().size(), 3u);
    EXPECT_EQ(drawn()[0].vertices.size(), 8u) << "Before and the viewport's own image";
    EXPECT_EQ(drawn()[1].clip, glm::ivec4(300, 950, 200, 100));
    EXPECT_EQ(drawn()[1].vertices.size(), 8u);
    EXPECT_EQ(drawn()[2].clip, glm::ivec4(0));
    EXPECT_EQ(renderer.stats().drawCalls, 3);
    EXPECT_EQ(renderer.stats().overlayDrawCalls, 3);
}

// Canvases: world ones first, then screen ones by sort order; ties keep the order they became live.
TEST_F(UiBatchTest, CanvasesDrawInSortOrder) {
    ui.batcher().addClippingType(TestViewport::staticType());
    // Each image sits in a viewport of its own, so each canvas is a run and the order shows.
    const auto put = [&](engine::Canvas& c, float x) {
        engine::UiRect& viewport = box(c, "Viewport", {20, 20}, {x, 0});
        viewport.sceneObject().addComponent<TestViewport>();
        image(viewport, "Image", {10, 10});
    };
    engine::Canvas& top = canvas("Top");
    top.sortOrder = 5;
    put(top, 300);
    put(canvas("First"), 100);
    put(canvas("Second"), 200);
    engine::SceneObject* cam = rt.createObject("Camera");
    cam->transform().setLocalPosition({0, 0, -10});
    cam->addComponent<engine::Camera>();
    engine::Canvas& world = canvas("World");
    world.space = engine::CanvasSpace::World;
    world.transform().setLocalScale({0.01f, 0.01f, 0.01f});
    image(world, "Health", {10, 10});
    rt.step();
    ASSERT_EQ(drawn().size(), 4u);
    EXPECT_EQ(drawn()[0].clip, glm::ivec4(0)) << "the world canvas, seen through the camera";
    EXPECT_LT(drawn()[0].vertices[0].position.x, 500.0f);
    EXPECT_GT(drawn()[0].vertices[2].position.x, 500.0f);
    EXPECT_EQ(drawn()[1].vertices[0].position.x, 595.0f);
    EXPECT_EQ(drawn()[2].vertices[0].position.x, 695.0f);
    EXPECT_EQ(drawn()[3].vertices[0].position.x, 795.0f);
}

// Colour = the graphic's × its button's tint × the group alphas above (alpha only).
TEST_F(UiBatchTest, ColourTakesTheButtonTintAndTheGroupAlphas) {
    engine::Canvas& c = canvas();
    engine::UiImage& outer = image(c, "Outer", {400, 400});
    outer.sceneObject().addComponent<engine::UiGroup>()->alpha = 0.5f;
    engine::UiImage& panel = image(outer, "Panel", {300, 300});
    panel.sceneObject().addComponent<engine::UiGroup>()->alpha = 0.5f;
    engine::UiImage& button = image(panel, "Button", {100, 100});
    button.color = {1.0f, 0.5f, 1.0f, 0.8f};
    auto* b = button.sceneObject().addComponent<engine::UiButton>();
    b->interactable = false; // the disabled colour: 0.78 grey at half alpha
    rt.step();
    ASSERT_EQ(drawn().size(), 1u);
    const auto& v = drawn()[0].vertices;
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(v[4].color.a, 0.25f);
    const engine::Color tinted = v[8].color;
    EXPECT_FLOAT_EQ(tinted.r, 0.78f);
    EXPECT_FLOAT_EQ(tinted.g, 0.39f);
    EXPECT_FLOAT_EQ(tinted.a, 0.8f * 0.5f * 0.25f);

    // A group at zero hides its subtree; a disabled graphic is not drawn.
    outer.setEnabled(false);
    panel.sceneObject().getComponent<engine::UiGroup>()->alpha = 0.0f;
    rt.step();
    EXPECT_TRUE(drawn().empty());
}

// Labels are laid out again only when something that moves their glyphs changed.
TEST_F(UiBatchTest, TextIsLaidOutAgainOnlyOnChange) {
    engine::Canvas& c = canvas("Canvas", engine::CanvasScale::WithScreen);
    c.referenceResolution = {1000, 2000};
    engine::UiText& t = label(c, "Label", {400, 100}, "Hello");
    const engine::UiBatcher& b = ui.batcher();
    rt.step();
    rt.step();
    EXPECT_EQ(b.textLayouts(), 1);
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool relayout;
    };
    const Change changes[] = {
        {"the same text", [&] { t.setText("Hello"); }, false},
        {"a colour",
         [&] {
             t.color = {1, 0, 0, 1};
         },
         false},
        {"a move",
         [&] {
             t.transform().setLocalPosition({30, 40, 0});
         },
         false},
        {"new text", [&] { t.setText("Hello!"); }, true},
        {"the size", [&] { t.fontSize = 30.0f; }, true},
        {"the alignment", [&] { t.alignment = engine::TextAlign::Left; }, true},
        {"wrapping", [&] { t.wrap = false; }, true},
        {"best fit", [&] { t.bestFit = true; }, true},
        {"the font", [&] { t.font = "DejaVuSans.ttf"; }, true},
        {"the rectangle",
         [&] {
             t.rectTransform()->sizeDelta = {500, 100};
         },
         true},
        {"the canvas scale",
         [&] {
             screen({2000, 4000});
         },
         true},
    };
    int64_t expected = 1;
    for (const Change& change : changes) {
        change.apply();
        rt.step();
        expected += change.relayout ? 1 : 0;
        EXPECT_EQ(b.textLayouts(), expected) << change.what;
    }
}

// A missing picture or font is said once, naming it, and something visible is drawn instead.
TEST_F(UiBatchTest, MissingSpriteAndFontFallBackWithOneLogLine) {
    engine::LogCapture log;
    engine::Canvas& c = canvas();
    image(c, "Broken", {50, 50}).sprite = "UI/X.png";
    label(c, "Odd", {400, 100}, "Hi").font = "Nope.ttf";
    rt.step();
    rt.step();
    EXPECT_EQ(log.count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.contains("UI: cannot read sprite 'UI/X.png': "));
    EXPECT_TRUE(log.contains("UI: cannot read font 'Nope.ttf': "));
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(drawn()[0].vertices.size(), 3u * 4u) << "the checker and two glyphs of the fallback font";
    // The checker: magenta where its first cell is.
    const engine::UiAtlas& atlas = ui.batcher().atlas();
    const glm::vec2 uv = drawn()[0].vertices[3].uv; // top-left corner of the image
    const engine::Image& page = atlas.page(0);
    const uint8_t* p = page.pixel(int(uv.x * page.width()) + 1, int(uv.y * page.height()) + 1);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255);
}

// Without even the fallback font the glyphs are boxes: still drawn, said once.
TEST_F(UiBatchTest, WithoutTheFallbackFontGlyphsAreBoxes) {
    engine::LogCapture log;
    ui.batcher().fonts().setSystemFolder(appData.path() / "no fonts here");
    engine::Canvas& c = canvas();
    label(c, "Boxes", {400, 100}, "Hi there");
    rt.step();
    rt.step();
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(drawn()[0].vertices.size(), 7u * 4u);
    EXPECT_TRUE(log.contains("UI: cannot read font 'DejaVuSans-Bold.ttf'"));
    EXPECT_TRUE(log.contains("UI: cannot read the fallback font 'DejaVuSans.ttf'"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 2u);
}

// Atlas pages go to the backend once, and again only in a frame that added to them.
TEST_F(UiBatchTest, PagesAreSentAgainOnlyWhenSomethingWasAdded) {
    engine::Canvas& c = canvas();
    engine::UiText& t = label(c, "Label", {400, 100}, "abc");
    rt.step();
    EXPECT_EQ(recorded().preparedTextures(), 1u);
    const int64_t updates = recorded().textureUpdates();
    rt.step();
    t.setText("cab"); // the same glyphs
    rt.step();
    EXPECT_EQ(recorded().textureUpdates(), updates);
    t.setText("xyz");
    rt.step();
    EXPECT_EQ(recorded().textureUpdates(), updates + 1);
}

// A large picture gets a page of its own.
TEST_F(UiBatchTest, APictureLargerThanAPageGetsItsOwn) {
    picture("UI/Huge.png", engine::UiAtlas::kPageSize + 100, 20);
    engine::Canvas& c = canvas();
    image(c, "Small", {10, 10});
    image(c, "Huge", {300, 20}).sprite = "UI/Huge.png";
    image(c, "Again", {10, 10});
    rt.step();
    const engine::UiAtlas& atlas = ui.batcher().atlas();
    ASSERT_EQ(atlas.pageCount(), 2u);
    EXPECT_EQ(atlas.page(1).width(), engine::UiAtlas::kPageSize + 102);
    ASSERT_EQ(drawn().size(), 3u) << "page 0, the big picture's page, page 0 again";
    EXPECT_EQ(drawn()[1].textureName, "UI atlas 1");
}

} // namespace
