/*
 * Swings the target on a sine wave. OnStart records its resting local position and fills in the
 * label; OnUpdate works out each position afresh from that record and the runtime's clock, so
 * rounding errors do not build up from frame to frame.
 */
#include "game/ProtoUI/ScreenTutorialSlide.h"

#include <cmath>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace OstrelProtoUI::Core {

ENGINE_DEFINE_TYPE(ScreenTutorialSlide)

void ScreenTutorialSlide::describe(engine::TypeBuilder<ScreenTutorialSlide>& t) {
    t.field("tutorialText", &ScreenTutorialSlide::tutorialText);
    t.field("message", &ScreenTutorialSlide::message);
    t.field("target", &ScreenTutorialSlide::target);
    t.field("axis", &ScreenTutorialSlide::axis);
    t.field("speed", &ScreenTutorialSlide::speed);
    t.field("amplitude", &ScreenTutorialSlide::amplitude);
}

void ScreenTutorialSlide::OnStart() {
    if (engine::SceneObject* moved = target.get()) {
        _startPosition = moved->transform().localPosition();
    }
    if (engine::UiText* text = tutorialText.get()) {
        text->setText(message);
    }
}

void ScreenTutorialSlide::OnUpdate() {
    engine::SceneObject* moved = target.get();
    if (!moved) {
        return;
    }
    // With speed 3 and amplitude 100 the first peak comes at π/6, about 0.52 s on the clock. The
    // offset there is 100 times axis, so an axis longer than 1 widens the swing.
    const float swing = std::sin(runtime().time().time() * speed) * amplitude;
    moved->transform().setLocalPosition(_startPosition + axis * swing);
}

} // namespace OstrelProtoUI::Core
