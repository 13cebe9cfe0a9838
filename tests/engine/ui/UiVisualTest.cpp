#include <filesystem>
#include <string>

#include "engine/render/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "support/GlRenderFixture.h"
#include "support/ImageCompare.h"
#include "support/TempFolder.h"

namespace {

using testing_support::matchesReference;

const engine::Color kClear{0.1f, 0.1f, 0.12f, 1.0f};
const engine::Color kPanel{0.15f, 0.25f, 0.55f, 1.0f};
const engine::Color kBar{0.2f, 0.8f, 0.3f, 1.0f};
const engine::Color kDial{1.0f, 0.8f, 0.1f, 1.0f};

// The UI drawn with GL over a cleared frame: a panel, a nine-sliced button, a bar and a dial filled
// part-way, and a label; compared with its reference, and a few pixels whose colour is certain.
class UiVisualTest : public GlRenderFixture {
protected:
    UiVisualTest()
        : appData(testing_support::TempFolder::Role::AppData, "ui-visual"),
          ui(rt.addSystem<engine::UiSystem>()) {}

    // A 24 x 24 button picture: a white frame 4 pixels wide with cut corners around a grey middle, so the
    // slicing shows: stretched, the frame keeps its width.
    void buttonPicture() {
        engine::Image image(24, 24);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                const int edge = std::min(std::min(x, 23 - x), std::min(y, 23 - y));
                const bool corner = std::min(x, 23 - x) + std::min(y, 23 - y) < 3;
                uint8_t* p = image.pixel(x, y);
                const uint8_t v = edge < 4 ? 255 : 110;
                p[0] = p[1] = p[2] = v;
                p[3] = corner ? 0 : 255;
            }
        }
        std::filesystem::create_directories(appData.path() / "textures/UI");
        std::string error;
        ASSERT_TRUE(image.writePng((appData.path() / "textures/UI/Button.png").string(), error)) << error;
    }

    engine::UiRect& element(engine::SceneObject& parent, const std::string& name, glm::vec2 anchorMin,
                            glm::vec2 anchorMax, glm::vec2 size, glm::vec2 position) {
        engine::SceneObject* o = rt.createObject(name);
        o->transform().setParent(&parent.transform(), false);
        auto* r = o->addComponent<engine::UiRect>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->sizeDelta = size;
        r->setAnchoredPosition(position);
        return *r;
    }

    testing_support::TempFolder appData;
    engine::UiSystem& ui;
};

TEST_F(UiVisualTest, PanelsButtonFillsAndText) {
    buttonPicture();
    camera().clearColor = kClear;
    engine::SceneObject* root = rt.createObject("Canvas");
    root->addComponent<engine::UiRect>();
    root->addComponent<engine::Canvas>()->scale = engine::CanvasScale::ConstantPixels;

    engine::UiRect& panel = element(*root, "Panel", {0, 0}, {1, 1}, {-8, -8}, {0, 0});
    panel.sceneObject().addComponent<engine::UiImage>()->color = kPanel;

    auto* button = element(panel.sceneObject(), "Button", {0.5f, 1}, {0.5f, 1}, {96, 32}, {0, -24})
                       .sceneObject()
                       .addComponent<engine::UiImage>();
    button->sprite = "UI/Button.png";
    button->type = engine::ImageType::Sliced;
    button->border = {6, 6, 6, 6};
    button->color = {1.0f, 0.55f, 0.35f, 1.0f};
    auto* caption = button->sceneObject().addComponent<engine::UiText>();
    caption->setText("PLAY");
    caption->fontSize = 18;
    caption->color = {1, 1, 1, 1};

    auto* bar = element(panel.sceneObject(), "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {96, 12}, {0, 4})
                    .sceneObject()
                    .addComponent<engine::UiImage>();
    bar->color = kBar;
    bar->type = engine::ImageType::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->setFillAmount(0.6f);

    auto* dial = element(panel.sceneObject(), "Dial", {0, 0}, {0, 0}, {40, 40}, {32, 32})
                     .sceneObject()
                     .addComponent<engine::UiImage>();
    dial->color = kDial;
    dial->type = engine::ImageType::Filled;
    dial->fillMethod = engine::FillMethod::Radial;
    dial->setFillAmount(0.7f);

    auto* score = element(panel.sceneObject(), "Score", {1, 0}, {1, 0}, {56, 30}, {-34, 22})
                      .sceneObject()
                      .addComponent<engine::UiText>();
    score->setText("42");
    score->fontSize = 24;
    score->color = {1, 1, 1, 1};

    const engine::Image image = picture();
    // Rows count from the top. Outside the panel: the clear colour; inside: the panel's.
    EXPECT_TRUE(colourAt(image, 2, 2, kClear));
    EXPECT_TRUE(colourAt(image, 10, 70, kPanel));
    // The bar spans x 16..112 at y 56..68 from the top: filled to 60% (x < 73.6), then the panel.
    EXPECT_TRUE(colourAt(image, 30, 62, kBar));
    EXPECT_TRUE(colourAt(image, 90, 62, kPanel));
    // The dial (x 12..52, y 76..116): clockwise from the bottom, 70% covers the left and the top
    // quarters and the upper right; its lower right is left out.
    EXPECT_TRUE(colourAt(image, 20, 108, kDial));
    EXPECT_TRUE(colourAt(image, 44, 84, kDial));
    EXPECT_TRUE(colourAt(image, 46, 110, kPanel));
    EXPECT_TRUE(matchesReference(image, "ui_overlay"));
    EXPECT_EQ(ui.lastDrawCalls(), 1);
}

} // namespace
