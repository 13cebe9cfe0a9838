/*
 * Drives a health bar's two fills and its visibility from one ratio. SetValue stores the clamped
 * target and restarts two countdowns; OnUpdate then eases the front fill toward that target each
 * frame, holds the back fill until its countdown has run out, and hides the canvas when the
 * display time is over. SetVisible keeps the canvas and `hidden_` in step, so both methods go
 * through it.
 */
#include "game/Gameplay/Feedback/HealthBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace Gameplay {

namespace {
// Moves `image`'s fill toward `goal` by the share `t` of the way (at most all of it, so a long frame
// never overshoots).
void easeFill(engine::UiImage* image, float goal, float t) {
    if (!image) {
        return;
    }
    const float from = image->fillAmount();
    image->setFillAmount(from + (goal - from) * std::clamp(t, 0.0f, 1.0f));
}
} // namespace

ENGINE_DEFINE_TYPE(HealthBar)

void HealthBar::describe(engine::TypeBuilder<HealthBar>& t) {
    t.field("ValueProgress", &HealthBar::ValueProgress)
        .field("ValueProgressBg", &HealthBar::ValueProgressBg)
        .field("ValueText", &HealthBar::ValueText)
        .field("Canvas", &HealthBar::Canvas)
        .field("HideAfterSec", &HealthBar::HideAfterSec)
        .field("RunSpeed", &HealthBar::RunSpeed)
        .field("RunWhiteSpeed", &HealthBar::RunWhiteSpeed)
        .field("RunDelay", &HealthBar::RunDelay)
        .field("MinHideValue", &HealthBar::MinHideValue);
}

void HealthBar::SetValue(float value) {
    // A health ratio of 0 / 0 would otherwise leave both fills at NaN for good.
    if (std::isnan(value)) {
        value = 0.0f;
    }
    // Only an exactly equal value gives a difference below the smallest positive float, so tiny
    // changes still restart both countdowns.
    if (std::abs(value - value_) < std::numeric_limits<float>::denorm_min()) {
        return;
    }
    value_ = std::clamp(value, 0.0f, 1.0f);
    runTimeLeft_ = RunDelay;
    timeToHideLeft_ = HideAfterSec;
    SetVisible(true);
}

void HealthBar::SetVisible(bool value) {
    if (engine::SceneObject* canvas = Canvas.get()) {
        canvas->setActive(value);
    }
    hidden_ = !value;
}

void HealthBar::OnUpdate() {
    const float dt = runtime().time().deltaTime();
    // At the default RunSpeed of 4, a 0.05 s frame covers 0.2 of the remaining gap.
    easeFill(ValueProgress.get(), value_, dt * RunSpeed);
    if (runTimeLeft_ <= 0.0f) {
        easeFill(ValueProgressBg.get(), value_, dt * RunWhiteSpeed);
    }
    timeToHideLeft_ -= dt;
    runTimeLeft_ -= dt;
    // Testing `hidden_` limits the deactivation to one call per showing.
    if (timeToHideLeft_ < 0.0f && !hidden_) {
        SetVisible(false);
    }
}

} // namespace Gameplay
