/*
 * Drives a slider through code and through the pointer and checks its value, what it raises and
 * where its parts go. The fixture builds the slider under a panel and appends what the slider
 * raises to one shared list. Taking that list also empties it, so a check sees just what came
 * since the previous take. Pointer positions are screen pixels, while the fill and the handle
 * follow the value as a fraction of the range.
 */
#include <cmath>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/UiGroup.h"
#include "engine/ui/UiScreenFixture.h"
#include "engine/ui/UiSlider.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A slider 800 pixels wide from x = 100, range 0..10, with a fill and a handle.
class UiSliderTest : public uitest::UiScreenFixture {
protected:
    UiSliderTest() {
        engine::SceneObject* screen = canvas("UI");
        panel = element(*screen, "Panel", {0.0f, 0.0f, 1080.0f, 1920.0f}, false);
        engine::SceneObject* o = element(*panel, "Slider", {100.0f, 500.0f, 800.0f, 60.0f});
        slider = o->addComponent<engine::UiSlider>();
        slider->fillRect = element(*o, "Fill", {0.0f, 0.0f, 800.0f, 60.0f})->getComponent<engine::UiRect>();
        slider->handleRect =
            element(*o, "Handle", {0.0f, 0.0f, 40.0f, 60.0f})->getComponent<engine::UiRect>();
        slider->setRange(0.0f, 10.0f);
        // Connected after the range is set, so the list starts without anything the setup itself
        // may raise.
        connection = slider->valueChanged.connect([this](float v) { raised.push_back(v); });
    }
    std::vector<float> takeRaised() { return std::exchange(raised, {}); }

    engine::SceneObject* panel = nullptr;
    engine::UiSlider* slider = nullptr;
    std::vector<float> raised;
    engine::Connection connection;
};

TEST_F(UiSliderTest, TheValueStaysInItsRangeAndIsRaisedOnlyWhenItChanges) {
    // value set, whole numbers, value then, values raised by it
    struct Case {
        float set;
        bool whole;
        float value;
        std::vector<float> raised;
    };
    // The cases share one slider and run in order: each starts from the value the one before it
    // left. 2.4 raises 2 because the value was 0, and NaN leaves the 3 in place, so moving a row
    // changes what is expected.
    const Case cases[] = {
        {5.0f, false, 5.0f, {5.0f}},      {5.0f, false, 5.0f, {}},   // the value it has
        {12.0f, false, 10.0f, {10.0f}},   {11.0f, false, 10.0f, {}}, // limited to the value it has
        {-3.0f, false, 0.0f, {0.0f}},     {2.4f, true, 2.0f, {2.0f}},
        {2.6f, true, 3.0f, {3.0f}},       {3.2f, true, 3.0f, {}}, // rounds to the value it has
        {std::nanf(""), false, 3.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        slider->wholeNumbers = c.whole;
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value);
        EXPECT_EQ(takeRaised(), c.raised);
    }
}

TEST_F(UiSliderTest, ANewRangeLimitsTheValue) {
    slider->setValue(8.0f);
    takeRaised();
    slider->setRange(0.0f, 5.0f);
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    EXPECT_THAT(takeRaised(), ElementsAre(5.0f));
    slider->setRange(0.0f, 20.0f);
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    // 5 in a range of 0 to 20 is 5 / 20 = 0.25.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    EXPECT_THAT(takeRaised(), IsEmpty()) << "a wider range leaves the value alone";
    slider->setMinValue(6.0f);
    EXPECT_FLOAT_EQ(slider->value(), 6.0f);
    EXPECT_THAT(takeRaised(), ElementsAre(6.0f));
    // With both ends at 6 the fraction would be 0 / 0, which is NaN, so 0 is expected instead.
    slider->setRange(6.0f, 6.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.0f) << "an empty range divides by nothing";
}

TEST_F(UiSliderTest, TheFillStretchesToTheValueAndTheHandleSitsAtIt) {
    slider->setValue(2.5f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.25f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMax.x, 0.25f);
    // A pivot in the middle puts the handle's centre on its anchor: 100 + 0.25 * 800 = 300.
    slider->handleRect->pivot.x = 0.5f;
    frames(2);
    // After the layout: the handle's centre is a quarter of the way along the slider.
    EXPECT_NEAR(engine::UiSystem::screenCenter(slider->handleRect->sceneObject()).x, 300.0f, 0.01f);
}

TEST_F(UiSliderTest, ThePointerSetsTheValueAcrossTheSlider) {
    // (300 - 100) / 800 of the range of 10 gives 2.5.
    press({300.0f, 530.0f});
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    moveTo({700.0f, 520.0f});
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    // The drag goes on although y = 900 lies below the slider, which ends at 560.
    moveTo({1050.0f, 900.0f});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f) << "past the right end: the upper end";
    moveTo({0.0f, 900.0f});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    release();
    EXPECT_THAT(takeRaised(), ElementsAre(2.5f, 7.5f, 10.0f, 0.0f));
}

TEST_F(UiSliderTest, ANonInteractableSliderOrGroupIgnoresThePointer) {
    slider->interactable = false;
    press({300.0f, 530.0f});
    moveTo({700.0f, 530.0f});
    release();
    // Switched back on, so that the group on the parent panel is what blocks the second press.
    slider->interactable = true;
    panel->addComponent<engine::UiGroup>()->interactable = false;
    press({300.0f, 530.0f});
    release();
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_THAT(takeRaised(), IsEmpty());
    slider->setValue(4.0f);
    EXPECT_FLOAT_EQ(slider->value(), 4.0f) << "code still sets it";
}

} // namespace
