/*
 * Checks that enabling FadeInFx makes the graphics under its object transparent, waits for the
 * delay and then fades them in to full alpha. The constructor prepares a small inactive UI tree,
 * so activating the panel in a test is what sets off the fade. Time advances in frames of 0.05 s,
 * which makes the delay 4 frames and the fade 10.
 */
#include "game/Effects/FadeInFx.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "support/GameRuntime.h"

namespace {

// A panel image with a text label below it and a hidden image that the fade must leave alone.
class FadeInFxTest : public ::testing::Test {
protected:
    FadeInFxTest() {
        panel = rt().createObject("Panel");
        // Keeps the fade from being enabled before its Duration and Delay are set below.
        panel->setActive(false);
        image = graphic<engine::UiImage>(*panel);
        label = graphic<engine::UiText>(*child(*panel, "Label"));
        engine::SceneObject* hidden = child(*panel, "Hidden");
        hiddenImage = graphic<engine::UiImage>(*hidden);
        hidden->setActive(false);
        fade = panel->addComponent<Effects::FadeInFx>();
        fade->Duration = 0.5f;
        fade->Delay = 0.2f;
    }
    engine::SceneObject* child(engine::SceneObject& parent, const char* name) {
        engine::SceneObject* o = rt().createObject(name);
        o->transform().setParent(&parent.transform());
        return o;
    }
    template <class G> G* graphic(engine::SceneObject& o) {
        if (!o.getComponent<engine::UiRect>()) {
            o.addComponent<engine::UiRect>();
        }
        auto* g = o.addComponent<G>();
        // The alpha of 0.8 differs from both ends of the fade, so it shows whether a graphic was
        // touched. The three unequal colour channels would reveal a fade that changes more than
        // alpha.
        g->setColor({0.3f, 0.6f, 0.9f, 0.8f});
        return g;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime->step(0.05);
        }
    }
    engine::Runtime& rt() { return *runtime; }

    std::unique_ptr<engine::Runtime> runtime = testing_support::makeGameRuntime();
    engine::SceneObject* panel = nullptr;
    engine::UiImage* image = nullptr;
    engine::UiText* label = nullptr;
    engine::UiImage* hiddenImage = nullptr;
    Effects::FadeInFx* fade = nullptr;
};

TEST_F(FadeInFxTest, EnablingFadesActiveImagesAndLabelsInAfterTheDelay) {
    panel->setActive(true);
    EXPECT_EQ(image->getColor(), (engine::Color{0.3f, 0.6f, 0.9f, 0.0f})) << "colour kept";
    EXPECT_EQ(label->alpha(), 0.0f);
    EXPECT_EQ(hiddenImage->alpha(), 0.8f) << "inactive descendants are left alone";

    frames(4); // 0.2 s: the delay
    EXPECT_EQ(image->alpha(), 0.0f);
    // Nine frames are 0.45 s, 0.25 s into the 0.5 s fade, so the alpha is strictly between its
    // ends.
    frames(5);
    EXPECT_GT(label->alpha(), 0.0f);
    EXPECT_LT(label->alpha(), 1.0f);
    // Now 0.75 s, past the 0.7 s of delay and fade. The images end at 1, not at the 0.8 they had
    // before.
    frames(6);
    EXPECT_EQ(image->alpha(), 1.0f);
    EXPECT_EQ(label->alpha(), 1.0f);
}

TEST_F(FadeInFxTest, ReenablingMidFadeRestartsFromTransparent) {
    // A tween already fading the image elsewhere is killed where it stands, not completed.
    engine::Tweens::of(rt()).floatTo(
        *image, [this] { return image->alpha(); }, [this](float a) { image->setAlpha(a); }, 0.1f, 10.0f);
    panel->setActive(true);
    frames(8); // 0.4 s: half way through the fade
    const float half = image->alpha();
    EXPECT_GT(half, 0.0f);

    // Switching the component off and on has to restart the fade as activating the panel did,
    // delay included.
    fade->setEnabled(false);
    fade->setEnabled(true);
    EXPECT_EQ(image->alpha(), 0.0f);
    EXPECT_EQ(label->alpha(), 0.0f);
    frames(8);
    // Eight frames after either start must give the same alpha. A leftover tween from the first
    // run would still be writing to the image and disturb it.
    EXPECT_NEAR(image->alpha(), half, 1e-4f) << "the same fade again, from the start";
    frames(8);
    EXPECT_EQ(image->alpha(), 1.0f);
    // Only 1.2 s have passed, so the 10 s tween from the beginning would still be counted here if
    // it had not been killed.
    EXPECT_EQ(engine::Tweens::of(rt()).activeCount(), 0u) << "the old fades are gone";
}

} // namespace
