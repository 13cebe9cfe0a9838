/*
 * Runs the small UI widgets in a real game runtime, stepped by hand at a fixed 0.02 s, and checks
 * scales, texts and fills after a known number of frames. Each test builds its elements through
 * the fixture and lets a frame pass where a widget has to start before it is used. A recording
 * progress bar stands in for a drawn one where the order and timing of the values matter.
 */
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/ProtoUI/Bumpable.h"
#include "game/ProtoUI/CoinCounter.h"
#include "game/ProtoUI/LevelProgress.h"
#include "game/ProtoUI/MultiImageProgressbar.h"
#include "game/Utils/BumpOnClick.h"
#include "support/GameRuntime.h"

namespace {

using namespace OstrelProtoUI::Core;

// Records every value it is given, with the frame it came in.
class RecordingBar : public ProgressbarBase {
    ENGINE_TYPE_INLINE(RecordingBar, ProgressbarBase)

public:
    std::vector<std::pair<int, float>> values;
    // Set by the test, not by the bar: it is the label put on the values that arrive next.
    int frame = 0;
    void SetValue(float v) override { values.emplace_back(frame, v); }
    // Keeps the order of the calls, so two tweens writing in one frame can be told apart.
    std::vector<float> valuesOfFrame(int f) const {
        std::vector<float> out;
        for (const auto& [at, v] : values) {
            if (at == f) {
                out.push_back(v);
            }
        }
        return out;
    }

private:
    static void describe(engine::TypeBuilder<RecordingBar>&) {}
};

// Each test gets a fresh fixture and so its own runtime; no element or running tween carries over.
class WidgetsTest : public ::testing::Test {
protected:
    engine::SceneObject* element(const char* name) {
        engine::SceneObject* o = rt().createObject(name);
        o->addComponent<engine::UiRect>();
        return o;
    }
    engine::UiText* label(const char* name) { return element(name)->addComponent<engine::UiText>(); }
    // Reads the x axis only, which is enough for widgets that scale evenly; tests that care about
    // the other axes compare the whole vector.
    float scaleOf(const engine::Component& c) const { return c.transform().localScale().x; }
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            runtime->step(dt);
        }
    }
    engine::Runtime& rt() { return *runtime; }

    // Five steps make 0.1 s, so the peak of a default bump falls exactly on a frame.
    static constexpr double dt = 0.02;
    std::unique_ptr<engine::Runtime> runtime = testing_support::makeGameRuntime();
};

// Defaults: 1.25 times the start scale 0.1 s after the bump, back at 0.2 s, linear both ways.
TEST_F(WidgetsTest, BumpGrowsForHalfItsDurationThenShrinksBack) {
    auto* bump = element("Badge")->addComponent<Bumpable>();
    bump->transform().setLocalScale(glm::vec3(2.0f));
    // This frame comes after the scale is set and before the bump, so that 2 is the start scale
    // the widget works from.
    frames();
    bump->Bump();
    std::vector<float> scales;
    for (int i = 0; i < 12; ++i) {
        frames();
        // Divided by the start scale to give the bare factor: a scale of 2.5 at the peak is
        // recorded as 1.25.
        scales.push_back(scaleOf(*bump) / 2.0f);
    }
    // Frame i runs at 0.02 × i seconds after the bump.
    const float expected[] = {1.0f, 1.05f, 1.1f, 1.15f, 1.2f, 1.25f, 1.2f, 1.15f, 1.1f, 1.05f, 1.0f, 1.0f};
    for (size_t i = 0; i < scales.size(); ++i) {
        EXPECT_NEAR(scales[i], expected[i], 1e-4f) << "frame " << i;
    }
    EXPECT_EQ(bump->transform().localScale(), glm::vec3(2.0f)) << "all axes back";

    // Idle, it holds the start scale against anything else.
    bump->transform().setLocalScale(glm::vec3(5.0f));
    frames();
    EXPECT_EQ(bump->transform().localScale(), glm::vec3(2.0f));

    // A bump in the middle of another starts again from the start scale.
    bump->Bump();
    // The fourth frame runs 0.06 s into the bump, at a scale of about 2.3. No frame follows the
    // second call, so it is Bump itself that puts the scale back to 2.
    frames(4);
    bump->Bump();
    EXPECT_EQ(scaleOf(*bump), 2.0f);
}

TEST_F(WidgetsTest, CoinCounterShowsPlainDecimalsAndBumpsWhenAsked) {
    auto* counter = element("Coins")->addComponent<CoinCounter>();
    counter->currencyText = label("Amount");
    frames();

    counter->SetValue(12.5f, true);
    EXPECT_EQ(counter->currencyText->text(), "12.5");
    // The last of these frames is 0.06 s into the bump, at a factor of about 1.15. The ten after
    // it run past the 0.2 s duration, so the next check starts from rest.
    frames(4);
    EXPECT_GT(scaleOf(*counter), 1.1f) << "bumping";
    frames(10);

    // Without the second argument there is no bump.
    counter->SetValue(12.0f);
    EXPECT_EQ(counter->currencyText->text(), "12");
    EXPECT_EQ(counter->Value(), 12.0f);
    frames(4);
    EXPECT_EQ(scaleOf(*counter), 1.0f) << "no bump";

    struct Case {
        float value;
        const char* text;
    };
    // Large values get neither an exponent nor digit grouping, and a fraction is shown without
    // trailing zeros.
    for (const Case c :
         {Case{0.0f, "0"}, Case{1500.0f, "1500"}, Case{-3.25f, "-3.25"}, Case{1e9f, "1000000000"}}) {
        counter->SetValue(c.value, false);
        EXPECT_EQ(counter->currencyText->text(), c.text);
    }
}

// The value is a share of the total width, here 100 + 100 + 200 = 400. For 0.75 that is 300: the
// first two segments take 100 each and the last is left with 100 of its 200, a fill of 0.5. Values
// outside 0 to 1 give an all-full or all-empty bar.
TEST_F(WidgetsTest, SegmentsFillOneAfterTheOtherByTheirWidths) {
    auto* bar = element("Bar")->addComponent<MultiImageProgressbar>();
    std::vector<engine::UiImage*> segments;
    for (float width : {100.0f, 100.0f, 200.0f}) {
        engine::SceneObject* o = element("Segment");
        auto* rect = o->getComponent<engine::UiRect>();
        rect->sizeDelta = {width, 20.0f};
        rect->setLayout({-width / 2, -10.0f, width, 20.0f}, glm::mat3(1.0f), glm::mat3(1.0f));
        segments.push_back(o->addComponent<engine::UiImage>());
        // The order in this list is the order in which the segments fill.
        bar->images.emplace_back(segments.back());
    }
    frames();
    // No value has been given yet; the first frame alone has emptied the segments.
    for (engine::UiImage* s : segments) {
        EXPECT_EQ(s->fillAmount(), 0.0f) << "empty from the start";
    }

    // value, then the fill of each segment
    const float cases[][4] = {
        {0.5f, 1.0f, 1.0f, 0.0f}, {0.75f, 1.0f, 1.0f, 0.5f}, {0.125f, 0.5f, 0.0f, 0.0f},
        {1.0f, 1.0f, 1.0f, 1.0f}, {1.5f, 1.0f, 1.0f, 1.0f},  {-0.2f, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        bar->SetValue(c[0]);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(segments[i]->fillAmount(), c[i + 1]) << "value " << c[0] << ", segment " << i;
        }
    }
}

TEST_F(WidgetsTest, LevelProgressTweensFromTheLastValueGiven) {
    auto* progress = element("Progress")->addComponent<LevelProgress>();
    auto* bar = element("Bar")->addComponent<RecordingBar>();
    progress->progressbar = bar;
    progress->levelText = label("Level");
    progress->SetLevel(4);
    EXPECT_EQ(progress->levelText->text(), "Level 4");

    // With true the bar gets the value at once, with no frame needed; with false, as below, it is
    // reached over the following frames.
    progress->SetProgress01(1.5f, true);
    EXPECT_EQ(bar->values.back().second, 1.0f) << "clamped";
    EXPECT_EQ(progress->LastValue(), 1.5f) << "kept unclamped";

    progress->SetProgress01(0.5f, false);
    for (bar->frame = 1; bar->frame <= 10; ++bar->frame) {
        frames();
    }
    // 0.2 s into the first tween (still clamped while above 1), the second starts from the first's target.
    progress->SetProgress01(0.9f, false);
    bar->frame = 11;
    frames();
    // Two values in one frame, in call order: first the older tween on its way from 1.5 down to
    // 0.5, then the new one just leaving 0.5 for 0.9.
    const std::vector<float> both = bar->valuesOfFrame(11);
    ASSERT_EQ(both.size(), 2u) << "the first tween is not stopped";
    EXPECT_LT(both[0], 0.9f);
    EXPECT_GT(both[0], 0.5f);
    EXPECT_GT(both[1], 0.5f) << "from 0.5, not from where the bar was";
    EXPECT_LT(both[1], 0.6f);
    // Another 0.58 s lets both tweens run out. The newer one has the last word, so the bar ends at
    // 0.9 and not at the older target of 0.5.
    for (bar->frame = 12; bar->frame <= 40; ++bar->frame) {
        frames();
    }
    EXPECT_FLOAT_EQ(bar->values.back().second, 0.9f);
    for (const auto& [frame, v] : bar->values) {
        EXPECT_LE(v, 1.0f) << frame;
    }
}

TEST_F(WidgetsTest, BumpOnClickEnlargesTheElementUntilRelease) {
    auto* press = element("Button")->addComponent<Utils::BumpOnClick>();
    press->transform().setLocalScale({2.0f, 1.0f, 1.0f});
    frames();
    press->OnPointerDown({});
    frames(5);
    // Each axis is multiplied by 1.4, so an uneven scale keeps its proportions: (2, 1, 1) becomes
    // (2.8, 1.4, 1.4).
    EXPECT_EQ(press->transform().localScale(), glm::vec3(2.8f, 1.4f, 1.4f));
    // The release restores the scale at once; no frame runs before the check.
    press->OnPointerUp({});
    EXPECT_EQ(press->transform().localScale(), glm::vec3(2.0f, 1.0f, 1.0f));
    EXPECT_EQ(press->pointerEvents(), engine::PointerEvents::Down | engine::PointerEvents::Up);
}

} // namespace
