/*
 * Moves the target's UiRect along a figure-eight computed from the runtime's clock. OnStart has to
 * run first, because it looks up the rectangle and records the centre of the path; without a
 * rectangle OnUpdate does nothing.
 */
#include "game/ProtoUI/ScreenTutorialSwerve.h"

#include <cmath>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace OstrelProtoUI::Core {

ENGINE_DEFINE_TYPE(ScreenTutorialSwerve)

void ScreenTutorialSwerve::describe(engine::TypeBuilder<ScreenTutorialSwerve>& t) {
    t.field("tutorialText", &ScreenTutorialSwerve::tutorialText);
    t.field("message", &ScreenTutorialSwerve::message);
    t.field("target", &ScreenTutorialSwerve::target);
    t.field("radius", &ScreenTutorialSwerve::radius);
    t.field("speed", &ScreenTutorialSwerve::speed);
}

void ScreenTutorialSwerve::OnStart() {
    if (engine::SceneObject* moved = target.get()) {
        _rect = engine::Handle<engine::UiRect>(moved->getComponent<engine::UiRect>());
    }
    if (engine::UiRect* rect = _rect.get()) {
        _startPosition = rect->anchoredPosition();
    }
    if (engine::UiText* text = tutorialText.get()) {
        text->setText(message);
    }
}

// A lemniscate: q stretches the circle's x into the two lobes of an eight.
void ScreenTutorialSwerve::OnUpdate() {
    engine::UiRect* rect = _rect.get();
    if (!rect) {
        return;
    }
    const float t = runtime().time().time() * speed;
    // The cosine keeps the divisor between 2 and 4, so it cannot reach zero: q is 1 at the outer
    // tips and 0.5 at the crossing.
    const float q = 2.0f / (3.0f - std::cos(2.0f * t));
    // With radius 100, t = 0 gives x +200, t = π/2 the centre and t = π x -200; the height peaks
    // near 71.
    rect->setAnchoredPosition({_startPosition.x + radius * 2.0f * std::cos(t) * q,
                               _startPosition.y + q * std::sin(2.0f * t) * radius});
}

} // namespace OstrelProtoUI::Core
