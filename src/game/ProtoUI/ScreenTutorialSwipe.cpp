/*
 * Plays a repeating swipe from a timer that adds up frame time. OnStart moves the target back and
 * fixes both ends of the path, then OnUpdate eases the target between them, holds it and restarts
 * the timer.
 */
#include "game/ProtoUI/ScreenTutorialSwipe.h"

#include <algorithm>
#include <cmath>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace OstrelProtoUI::Core {

ENGINE_DEFINE_TYPE(ScreenTutorialSwipe)

void ScreenTutorialSwipe::describe(engine::TypeBuilder<ScreenTutorialSwipe>& t) {
    t.field("tutorialText", &ScreenTutorialSwipe::tutorialText);
    t.field("message", &ScreenTutorialSwipe::message);
    t.field("target", &ScreenTutorialSwipe::target);
    t.field("direction", &ScreenTutorialSwipe::direction);
    t.field("amplitude", &ScreenTutorialSwipe::amplitude);
    // OnUpdate divides by duration, so it has to be above zero, while delay may be zero.
    t.field("duration", &ScreenTutorialSwipe::duration)
        .attach(engine::FieldCheck::positive(engine::FieldLimits::duration));
    t.field("delay", &ScreenTutorialSwipe::delay)
        .attach(engine::FieldCheck::nonNegative(engine::FieldLimits::duration));
}

// The target is placed in the middle of the swipe in the layout; the swipe starts half an amplitude back.
void ScreenTutorialSwipe::OnStart() {
    if (engine::SceneObject* moved = target.get()) {
        engine::Transform& t = moved->transform();
        // With amplitude 100 along x and the target placed at 0, the path runs from -50 to 50. The
        // end is derived from the shifted position, so the shift must come first.
        t.setLocalPosition(t.localPosition() - direction * amplitude * 0.5f);
        _startPosition = t.localPosition();
        _endPosition = _startPosition + direction * amplitude;
    }
    if (engine::UiText* text = tutorialText.get()) {
        text->setText(message);
    }
}

void ScreenTutorialSwipe::OnUpdate() {
    engine::SceneObject* moved = target.get();
    if (!moved) {
        return;
    }
    _countdown += runtime().time().deltaTime();
    // With the defaults a cycle takes 1.5 s. This frame leaves the target where it is; the next
    // update moves it back near the start.
    if (_countdown >= delay + duration) {
        _countdown = 0.0f;
        return;
    }
    if (_countdown > duration) {
        return; // resting at the end
    }
    const float x = std::fmod(_countdown, duration) / duration;
    // Smoothstep, slow at both ends: x = 0.25 gives 0.0625 × 2.5, about 0.16 of the path.
    const float s = std::clamp(x * x * (3.0f - 2.0f * x), 0.0f, 1.0f);
    moved->transform().setLocalPosition(_startPosition + (_endPosition - _startPosition) * s);
}

} // namespace OstrelProtoUI::Core
