/*
 * Holds one press flag, set and cleared by the pointer callbacks, from which the tint is chosen.
 * Pointer clicks and direct calls share one path that checks the button's state before raising the
 * events.
 */
#include "engine/ui/UiButton.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiGroup.h"

namespace engine {

ENGINE_DEFINE_TYPE(UiButton)

void UiButton::describe(TypeBuilder<UiButton>& t) {
    t.field("targetGraphic", &UiButton::targetGraphic);
    t.field("normalColor", &UiButton::normalColor);
    t.field("pressedColor", &UiButton::pressedColor);
    t.field("disabledColor", &UiButton::disabledColor);
    t.field("interactable", &UiButton::interactable);
    t.field("onClick", &UiButton::onClick);
    t.operation("click", &UiButton::click);
}

void UiButton::OnCreate() {
    if (!targetGraphic) {
        targetGraphic = Handle<UiGraphic>(getComponent<UiGraphic>());
    }
}

void UiButton::OnDisable() {
    // A button hidden mid-press comes back unpressed; its release goes to nobody.
    pressed_ = false;
}

bool UiButton::isInteractable() const {
    return interactable && UiGroup::allowsInteraction(sceneObject());
}

Color UiButton::tint() const {
    // Checked before the press, so a button disabled while held down shows the disabled colour at
    // once.
    if (!isInteractable()) {
        return disabledColor;
    }
    return pressed_ ? pressedColor : normalColor;
}

void UiButton::click() {
    if (!isActiveAndEnabled() || !isInteractable()) {
        return;
    }
    clicked.raise();
    onClick.raise();
}

// BeginDrag is left out, so a drag starting here goes to a handler further up, and the release
// then brings Up without Click.
uint32_t UiButton::pointerEvents() const {
    return PointerEvents::Down | PointerEvents::Up | PointerEvents::Click;
}

void UiButton::OnPointerDown(const PointerEvent&) {
    pressed_ = isInteractable();
}
// Up is sent before Click, so click listeners already see the button unpressed.
void UiButton::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
}
void UiButton::OnPointerClick(const PointerEvent&) {
    click();
}

} // namespace engine
