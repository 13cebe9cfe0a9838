#include "game/Gameplay/Props/AutomaticSlider.h"

#include <vector>

#include <gmock/gmock.h>

#include "PropScene.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace {

using Gameplay::AutomaticSlider;

// Hears the values a slider hands on.
class SliderProbe : public engine::Component {
    ENGINE_TYPE_INLINE(SliderProbe, engine::Component)

public:
    std::vector<float> values;
    void Take(float v) { values.push_back(v); }
    static void describe(engine::TypeBuilder<SliderProbe>& t) { t.operation("Take", &SliderProbe::Take); }
};

class AutomaticSliderTest : public props_test::PropScene {
protected:
    AutomaticSliderTest() {
        SliderProbe::staticType();
        engine::SceneObject* o = object("Slider");
        probe = o->addComponent<SliderProbe>();
        slider = o->addComponent<AutomaticSlider>();
        engine::BoundCall take;
        take.target = o;
        take.component = "SliderProbe";
        take.operation = "Take";
        slider->onValueChanged.calls.push_back(take);
    }

    AutomaticSlider* slider = nullptr;
    SliderProbe* probe = nullptr;
};

// One 0.02 s step from a value near an end: where it lands, which way it runs and whether it goes on.
TEST_F(AutomaticSliderTest, BouncesAtTheEndsOrStopsThereInTheStepThatReachesThem) {
    struct Case {
        const char* what;
        bool autoReverse, reversed;
        float duration, before;
        float after;
        bool reversedAfter, enabledAfter;
    };
    const Case cases[] = {
        {"forward, halfway", false, false, 2.0f, 0.5f, 0.51f, false, true},
        {"forward past 1 folds back", true, false, 1.0f, 0.99f, 0.99f, true, true},
        {"forward past 1 stops at 1", false, false, 1.0f, 0.99f, 1.0f, false, false},
        {"back past 0 folds back", true, true, 1.0f, 0.01f, 0.01f, false, true},
        {"a short duration's overshoot is held at the far end", true, false, 0.01f, 0.5f, 0.0f, true, true},
        {"back past 0 stops at 0", false, true, 1.0f, 0.01f, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        slider->setEnabled(true);
        slider->autoReverse = c.autoReverse;
        slider->SetReversed(c.reversed);
        slider->duration = c.duration;
        slider->value = c.before;
        probe->values.clear();
        steps(1);
        EXPECT_NEAR(slider->value, c.after, 1e-5f);
        EXPECT_EQ(slider->Reversed(), c.reversedAfter);
        EXPECT_EQ(slider->enabled(), c.enabledAfter);
        // The event fires in every step, the one that stops the slider too.
        ASSERT_EQ(probe->values.size(), 1u);
        EXPECT_NEAR(probe->values[0], c.after, 1e-5f);
    }
    // Stopped, it hands nothing more; enabled again it runs on from where it is.
    steps(3);
    EXPECT_EQ(probe->values.size(), 1u);
    slider->SetReversed(false);
    slider->setEnabled(true);
    steps(1);
    EXPECT_NEAR(slider->value, 0.02f, 1e-5f);
}

TEST_F(AutomaticSliderTest, SmoothstepHandsTheEasedValue) {
    slider->smoothstep = true;
    slider->value = 0.23f;
    steps(1);
    const float v = 0.25f;
    EXPECT_NEAR(slider->value, v, 1e-6f);
    EXPECT_NEAR(slider->SmoothedValue(), 3 * v * v - 2 * v * v * v, 1e-6f);
    EXPECT_THAT(probe->values, ::testing::ElementsAre(::testing::FloatNear(0.15625f, 1e-6f)));
}

// Scene data reads the sweep's settings and properties; a duration under the minimum is refused.
TEST_F(AutomaticSliderTest, ItsTableReadsTheSettingsAndTheProperties) {
    const engine::TypeInfo& type = AutomaticSlider::staticType();
    slider->value = 0.5f;
    ASSERT_TRUE(type.findField("Reversed")->set(*slider, engine::Value(true)));
    EXPECT_TRUE(slider->Reversed());
    ASSERT_TRUE(type.findField("AutoReverse")->set(*slider, engine::Value(true)));
    EXPECT_TRUE(slider->autoReverse);
    EXPECT_EQ(type.findField("SmoothedValue")->get(*slider), engine::Value(0.5f));
    EXPECT_FALSE(type.findField("duration")->set(*slider, engine::Value(0.001f)));
    EXPECT_EQ(slider->duration, 1.0f);
}

} // namespace
