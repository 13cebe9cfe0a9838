/*
 * Takes one label through pop-in, countdown and pop-out, with the tweens scaling this object's own
 * transform. OnCreate finds the label, which Show needs. Show sets the timer that OnUpdate runs
 * down before calling Hide, and Hide can also be invoked directly.
 */
#include "game/ProtoUI/SimpleMessage.h"

#include <limits>

#include <glm/vec3.hpp>

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiRect.h"

namespace OstrelProtoUI::Core {

ENGINE_DEFINE_TYPE(SimpleMessage)

void SimpleMessage::describe(engine::TypeBuilder<SimpleMessage>& t) {
    t.requireComponent<engine::UiText>();
    t.operation("Hide", &SimpleMessage::Hide);
}

void SimpleMessage::OnCreate() {
    _textfield = engine::Handle<engine::UiText>(getComponent<engine::UiText>());
}

void SimpleMessage::OnStart() {
    if (engine::UiText* text = _textfield.get()) {
        text->setEnabled(false);
    }
}

void SimpleMessage::Show(const std::string& message, float duration, float verticalAlignment,
                         const ProtoUIFontOptions& options) {
    engine::UiText* text = _textfield.get();
    if (!text) {
        return;
    }
    text->fontSize = options.size;
    text->touch();
    text->setColor(options.color);
    text->setEnabled(true);
    text->setText(message);
    if (engine::UiRect* rect = text->rectTransform()) {
        // The argument counts down from the top edge and the pivot up from the bottom, hence the
        // inversion: 0.25 becomes 0.75.
        rect->pivot = {0.5f, 1.0f - verticalAlignment};
    }
    // Taking a frame's time from the largest float rounds back to the same value, so a message
    // without a positive duration does not run out.
    _elapsedTime = duration > 0.0f ? duration : std::numeric_limits<float>::max();

    // A pop started during a hide replaces it, so the hide's end cannot switch the new message off.
    engine::Tweens& tweens = engine::Tweens::of(runtime());
    tweens.killAll(transform());
    transform().setLocalScale(glm::vec3(0.3f));
    tweens.scaleTo(transform(), glm::vec3(1.0f), popDuration).setEase(engine::Ease::OutBack);
}

void SimpleMessage::Hide() {
    engine::Tweens& tweens = engine::Tweens::of(runtime());
    tweens.killAll(transform());
    // The callback holds its own handle instead of `this` and resolves it only when the shrink
    // ends, as the label may be gone by then.
    engine::Handle<engine::UiText> text = _textfield;
    tweens.scaleTo(transform(), glm::vec3(0.0f), popDuration)
        .setEase(engine::Ease::InBack)
        .onComplete([text] {
            if (engine::UiText* label = text.get()) {
                label->setEnabled(false);
            }
        });
}

// Counting down from a positive duration; the frame after it passes zero hides the message. Exactly zero
// is idle.
void SimpleMessage::OnUpdate() {
    if (_elapsedTime > 0.0f) {
        _elapsedTime -= runtime().time().deltaTime();
    } else if (_elapsedTime < 0.0f) {
        // Zero marks the timer idle, so Hide is not called again on the next frame, which would
        // restart the shrink.
        _elapsedTime = 0.0f;
        Hide();
    }
}

} // namespace OstrelProtoUI::Core
