/*
 * Shows a short-lived text that hops to a point and then removes itself. OnStart hands the target
 * to JumpTo, whose tween starts DestroyLater on completion, so the object lives for the jump plus
 * the wait: 0.5 + 2 = 2.5 s with the defaults.
 */
#include "game/Gameplay/Feedback/Popup.h"

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiText.h"

namespace Gameplay {

ENGINE_DEFINE_TYPE(Popup)

void Popup::describe(engine::TypeBuilder<Popup>& t) {
    t.field("ExtraY", &Popup::ExtraY)
        .field("Duration", &Popup::Duration)
        .field("FloatDuration", &Popup::FloatDuration)
        .field("JumpPower", &Popup::JumpPower)
        .field("TextMesh", &Popup::TextMesh);
}

void Popup::SetText(const std::string& text) {
    if (engine::UiText* label = TextMesh.get()) {
        label->setText(text);
    }
}

void Popup::SetColor(const engine::Color& color) {
    if (engine::UiText* label = TextMesh.get()) {
        label->setColor(color);
    }
}

void Popup::OnStart() {
    // The target is taken from the position at this moment, so the object must be placed before
    // OnStart runs.
    JumpTo(transform().position() + glm::vec3(0.0f, ExtraY, 0.0f));
}

void Popup::JumpTo(const glm::vec3& target) {
    // The tween is bound to this object: destroyed early, it neither completes nor schedules anything.
    engine::Handle<Popup> self(this);
    engine::Tweens::of(runtime())
        .jumpTo(transform(), target, JumpPower, 1, Duration, false)
        .onComplete([self] {
            // The callback runs after JumpTo has returned, so the handle is resolved again instead
            // of relying on a raw pointer.
            if (Popup* popup = self.get()) {
                popup->startRoutine(popup->DestroyLater());
            }
        });
}

engine::Routine Popup::DestroyLater() {
    co_await engine::wait::Seconds{FloatDuration};
    runtime().destroy(&sceneObject());
}

} // namespace Gameplay
