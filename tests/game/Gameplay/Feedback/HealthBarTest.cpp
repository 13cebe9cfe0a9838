#include "game/Gameplay/Feedback/HealthBar.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace {

using engine::SceneObject;
using Gameplay::HealthBar;

// Frames of 1/32 s, exact in binary, so the timings below are exact too.
constexpr double kBarFrame = 1.0 / 32.0;

// A bar as the agent leaves it on creation: set to 1 and hidden, both fills full. The component sits
// beside its canvas, not on it, so hiding the canvas does not stop it.
class HealthBarTest : public ::testing::Test {
protected:
    HealthBarTest() {
        front = image("Front");
        back = image("Back");
        bar = rt.createObject("Bar")->addComponent<HealthBar>();
        bar->Canvas = canvas;
        bar->ValueProgress = front;
        bar->ValueProgressBg = back;
        bar->SetValue(1.0f);
        bar->SetVisible(false);
        frames(1);
    }
    engine::UiImage* image(const char* name) {
        SceneObject* o = rt.createObject(name);
        o->transform().setParent(&canvas->transform(), false);
        o->addComponent<engine::UiRect>();
        return o->addComponent<engine::UiImage>();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            rt.step(kBarFrame);
        }
    }
    bool shown() const { return canvas->activeSelf() && !bar->hidden(); }

    engine::Runtime rt;
    SceneObject* canvas = rt.createObject("Canvas");
    engine::UiImage* front = nullptr;
    engine::UiImage* back = nullptr;
    HealthBar* bar = nullptr;
};

// 1 → 0.7: shown at once; the front eases at 4 per second from the first frame; the back holds for the
// 0.4 s delay, then eases at 10 per second; two seconds after the change the bar hides, and the fills go
// on easing while hidden.
TEST_F(HealthBarTest, AChangeShowsTheBarAndEasesBothFillsInTurn) {
    ASSERT_FALSE(shown());
    bar->SetValue(0.7f);
    EXPECT_TRUE(shown());
    EXPECT_FLOAT_EQ(bar->value(), 0.7f);

    frames(1);
    EXPECT_FLOAT_EQ(front->fillAmount(), 1.0f - 0.3f * (4.0f / 32.0f));
    EXPECT_FLOAT_EQ(back->fillAmount(), 1.0f);

    frames(12); // 13 frames: 0.40625 s, and the delay had 0.025 s left at the start of the 13th
    EXPECT_FLOAT_EQ(back->fillAmount(), 1.0f);
    frames(1);
    EXPECT_FLOAT_EQ(back->fillAmount(), 1.0f - 0.3f * (10.0f / 32.0f));

    frames(50); // 64 frames: exactly 2 s after the change
    EXPECT_TRUE(shown());
    frames(1);
    EXPECT_FALSE(shown());
    EXPECT_NEAR(front->fillAmount(), 0.7f, 1e-4f);
    const float backNow = back->fillAmount();
    bar->ValueProgressBg->setFillAmount(0.9f);
    frames(1);
    EXPECT_LT(back->fillAmount(), 0.9f) << "still easing while hidden (was " << backNow << ")";
}

// The value is kept within 0..1 (NaN as 0); setting the value the bar already has neither shows a hidden bar
// nor keeps a shown one up longer.
TEST_F(HealthBarTest, ValuesAreClampedAndAnUnchangedValueChangesNothing) {
    bar->SetValue(1.5f);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    bar->SetValue(-2.0f);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    bar->SetValue(0.4f);
    bar->SetValue(std::numeric_limits<float>::quiet_NaN()); // 0 / 0 health: read as empty
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);

    frames(65);
    ASSERT_FALSE(shown());
    bar->SetValue(0.0f);
    EXPECT_FALSE(shown());

    bar->SetValue(0.5f);
    for (int i = 0; i < 64; ++i) {
        bar->SetValue(0.5f);
        frames(1);
    }
    EXPECT_TRUE(shown());
    bar->SetValue(0.5f);
    frames(1);
    EXPECT_FALSE(shown());
}

} // namespace
