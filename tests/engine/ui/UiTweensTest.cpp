/*
 * Runs UI tweens on a red image and its group, frame by frame, and checks their values half-way,
 * at the end and after the element is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiScreenFixture.h"
#include "engine/ui/UiTweens.h"

namespace {

class UiTweensTest : public uitest::UiScreenFixture {
protected:
    UiTweensTest() {
        engine::SceneObject* screen = canvas("UI");
        panel = element(*screen, "Panel", {0.0f, 0.0f, 500.0f, 500.0f});
        image = panel->getComponent<engine::UiImage>();
        image->color = {1.0f, 0.0f, 0.0f, 1.0f};
    }
    // Adding a half before the cast rounds to the nearest whole frame; plain truncation could lose
    // one to float error.
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    engine::SceneObject* panel = nullptr;
    engine::UiImage* image = nullptr;
};

TEST_F(UiTweensTest, ImagesLabelsAndGroupsTweenTheirValues) {
    auto* group = panel->addComponent<engine::UiGroup>();
    // Linear easing makes the half-way values easy to work out: alpha 1 to 0.25 passes 0.625, fill
    // 1 to 0.3 passes 0.65.
    engine::UiTweens::fade(*image, 0.25f, 0.5f).setEase(engine::Ease::Linear);
    engine::UiTweens::fill(*image, 0.3f, 0.5f).setEase(engine::Ease::Linear);
    engine::UiTweens::groupFade(*group, 0.0f, 0.5f).setEase(engine::Ease::Linear);
    seconds(0.25f);
    EXPECT_NEAR(image->alpha(), 0.625f, 0.05f) << "on its way, not there at once";
    EXPECT_NEAR(image->fillAmount(), 0.65f, 0.05f);
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    // 0.75 seconds in all, past the 0.5 the tweens last, so the end values can be compared
    // exactly.
    seconds(0.5f);
    EXPECT_EQ(image->color, (engine::Color{1.0f, 0.0f, 0.0f, 0.25f})) << "a fade keeps the colour";
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.3f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);

    engine::UiTweens::color(*image, {0.0f, 1.0f, 0.0f, 0.5f}, 0.2f);
    seconds(0.3f);
    EXPECT_EQ(image->color, (engine::Color{0.0f, 1.0f, 0.0f, 0.5f}));
}

TEST_F(UiTweensTest, ATweenStopsWithItsElement) {
    engine::Tween fading = engine::UiTweens::fade(*image, 0.0f, 1.0f);
    frames(2);
    // Destroyed two frames into a one second tween, which therefore cannot have ended by itself.
    rt.destroy(panel);
    frames(2);
    EXPECT_FALSE(fading.isActive());
    EXPECT_EQ(engine::Tweens::of(rt).activeCount(), 0u);
}

} // namespace
