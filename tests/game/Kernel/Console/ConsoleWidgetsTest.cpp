/*
 * Tests the selector and slider widgets alone, with no console behind them. The fixture assembles
 * a widget from separate UI parts and records each value the selector applies. Tests click the
 * buttons or set values, then read the caption, the index and that record.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/ui/UiRect.h"
#include "game/Kernel/Console/ConsoleSelector.h"
#include "game/Kernel/Console/ConsoleSlider.h"
#include "game/Kernel/Console/SelectorList.h"
#include "support/GameRuntime.h"

namespace {

using engine::Value;
using Kernel::ConsoleSelector;
using Kernel::ConsoleSlider;

class ConsoleWidgetsTest : public ::testing::Test {
protected:
    // Every part gets its own scene object, with a UiRect added before the component itself.
    template <class T> T* element(const char* name) {
        engine::SceneObject* o = rt().createObject(name);
        o->addComponent<engine::UiRect>();
        return o->addComponent<T>();
    }
    // The order matters: parts, name and choices are in place before the frame that wires the
    // buttons, and the number of choices at that point decides whether they are wired.
    ConsoleSelector& selector(const std::vector<std::string>& choices, int32_t index = 0) {
        auto* s = element<ConsoleSelector>("Selector");
        s->leftButton = element<engine::UiButton>("Left");
        s->rightButton = element<engine::UiButton>("Right");
        s->actionButton = element<engine::UiButton>("Action");
        s->actionText = element<engine::UiText>("Caption");
        s->Set("Quality");
        Kernel::SelectorList<int32_t> list;
        for (size_t i = 0; i < choices.size(); ++i) {
            // Values are ten times the index, so Low, Mid and High carry 0, 10 and 20 and an
            // applied index cannot pass for an applied value.
            list.Add(choices[i], static_cast<int32_t>(i * 10));
        }
        // The list is a local variable, so the widget has to take over the entries during this
        // call; later clicks still need them.
        s->SetValues(&list, index);
        s->actionExecuted.subscribe(s, 0, [this](Value v) { applied.push_back(v); });
        rt().step(0.02); // wires the buttons
        return *s;
    }
    std::string caption(const ConsoleSelector& s) const { return s.actionText->text(); }
    engine::Runtime& rt() { return *runtime; }

    std::unique_ptr<engine::Runtime> runtime = testing_support::makeGameRuntime();
    std::vector<Value> applied;
};

TEST_F(ConsoleWidgetsTest, SelectorStepsAroundAndAppliesTheShownChoice) {
    ConsoleSelector& s = selector({"Low", "Mid", "High"});
    EXPECT_EQ(caption(s), "Quality - Low");
    s.leftButton->click();
    EXPECT_EQ(caption(s), "Quality - High") << "below the first is the last";
    EXPECT_TRUE(applied.empty()) << "stepping applies nothing";
    s.rightButton->click();
    EXPECT_EQ(caption(s), "Quality - Low") << "past the last is the first";
    // The index has gone 0, 2, 0 and now moves to 1, so the action button applies Mid's value, 10.
    s.rightButton->click();
    s.actionButton->click();
    EXPECT_EQ(applied, std::vector<Value>{Value(int32_t{10})});
    EXPECT_EQ(s.Index(), 1);
}

TEST_F(ConsoleWidgetsTest, SelectorWithOneChoiceWiresNoButton) {
    ConsoleSelector& s = selector({"Only"});
    EXPECT_EQ(caption(s), "Quality - Only");
    // With a single choice these clicks meet no handler, so neither the caption nor the record
    // changes.
    s.leftButton->click();
    s.rightButton->click();
    s.actionButton->click();
    EXPECT_EQ(caption(s), "Quality - Only");
    EXPECT_TRUE(applied.empty());
}

TEST_F(ConsoleWidgetsTest, SetValuesWithMinusOneKeepsTheIndex) {
    ConsoleSelector& s = selector({"Low", "Mid", "High"}, 2);
    EXPECT_EQ(caption(s), "Quality - High");
    // The new list holds strings where the first held numbers; SetValues() accepts both.
    Kernel::SelectorList<std::string> renamed;
    for (const char* name : {"Slow", "Steady", "Fast", "Wild"}) {
        renamed.Add(name, name);
    }
    // The kept index 2 now points into the new list, at its third name, "Fast".
    s.SetValues(&renamed, -1);
    EXPECT_EQ(s.Index(), 2);
    EXPECT_EQ(caption(s), "Quality - Fast");
    EXPECT_EQ(s.Choices().size(), 4u);

    s.SetValues(nullptr, 7); // no choices, and an index past them: the name alone
    EXPECT_EQ(caption(s), "Quality - ");
    // The button is still wired from the start with three choices, so the click arrives, but an
    // empty list leaves nothing to apply.
    s.actionButton->click();
    EXPECT_TRUE(applied.empty());
}

TEST_F(ConsoleWidgetsTest, SliderShowsCaptionTwoDecimalsAndTakesTheRange) {
    auto* widget = element<ConsoleSlider>("Widget");
    widget->Slider = element<engine::UiSlider>("Slider");
    widget->Name = element<engine::UiText>("Name");
    widget->Value = element<engine::UiText>("Value");
    // Set before the call to Set(), so that the text and the position can be told apart: the text
    // becomes 1.50 while the handle stays at 0.25, which lies inside the new range of 0 to 10.
    widget->Slider->setValue(0.25f);

    widget->Set("Speed", 1.5f, 0.0f, 10.0f);
    EXPECT_EQ(widget->Name->text(), "Speed");
    EXPECT_EQ(widget->Value->text(), "1.50");
    EXPECT_EQ(widget->Slider->minValue(), 0.0f);
    EXPECT_EQ(widget->Slider->maxValue(), 10.0f);
    EXPECT_EQ(widget->Slider->value(), 0.25f) << "the position is left alone";

    // 12 lies above the upper end, so the slider stops at 10.
    widget->SetValue(12.0f);
    EXPECT_EQ(widget->Slider->value(), 10.0f) << "within the range";

    // value, text: rounded to two decimals, at least one integer digit
    const std::pair<float, const char*> texts[] = {
        {0.0f, "0.00"}, {0.126f, "0.13"}, {-2.5f, "-2.50"}, {1234.567f, "1234.57"}};
    // The rows cover zero, rounding up (0.126 to 0.13), a negative sign and a large number without
    // a thousands separator.
    for (const auto& [value, text] : texts) {
        EXPECT_EQ(ConsoleSlider::FormatValue(value), text) << value;
    }
}

} // namespace
