/*
 * Passes level progress to a bar, directly or through a tween, and writes the level number as
 * text. A missing bar or text is skipped.
 */
#include "game/ProtoUI/LevelProgress.h"

#include <algorithm>
#include <string>

#include "engine/core/loop/Runtime.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/tween/Tweens.h"

namespace OstrelProtoUI::Core {

ENGINE_DEFINE_TYPE(LevelProgress)

void LevelProgress::describe(engine::TypeBuilder<LevelProgress>& t) {
    t.field("progressbar", &LevelProgress::progressbar);
    t.field("levelText", &LevelProgress::levelText);
    t.operation("SetLevel", &LevelProgress::SetLevel, {"value"});
}

void LevelProgress::SetProgress01(float value, bool instant) {
    if (instant) {
        if (ProgressbarBase* bar = progressbar.get()) {
            bar->SetValue(std::clamp(value, 0.0f, 1.0f));
        }
    } else {
        // The tween captures a copy of the handle, not this component, and looks the bar up at
        // each step, so a bar that is gone is skipped.
        engine::Handle<ProgressbarBase> bar = progressbar;
        engine::Tweens::of(runtime()).value(_lastValue, value, tweenDuration, [bar](float v) {
            if (ProgressbarBase* target = bar.get()) {
                target->SetValue(std::clamp(v, 0.0f, 1.0f));
            }
        });
    }
    // Stored unclamped and at once, so the next tween starts from this target even if the bar has
    // not reached it.
    _lastValue = value;
}

void LevelProgress::SetLevel(int value) {
    if (engine::UiText* text = levelText.get()) {
        text->setText("Level " + std::to_string(value));
    }
}

} // namespace OstrelProtoUI::Core
