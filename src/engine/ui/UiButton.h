#pragma once

#include "engine/core/base/Event.h"
#include "engine/core/objects/BoundEvent.h"
#include "engine/core/objects/Color.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class UiGraphic;

// A clickable element. Its target graphic (by default the graphic on its own object) is tinted with
// the normal, pressed or disabled colour (multiplied with the graphic's own colour). A click (press and
// release over the button without a drag) on an interactable button raises `clicked`, then the calls
// bound in data (`onClick`). A button that is not interactable, or lies under a group that is not,
// ignores the pointer and `click`, and is drawn with the disabled colour.
class UiButton : public Component, public PointerHandler {
    ENGINE_TYPE(UiButton, Component)

public:
    Handle<UiGraphic> targetGraphic;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool interactable = true;
    BoundEvent onClick;

    Event<> clicked{"UI: click"};

    // Whether the pointer went down on it and has not been released.
    bool pressed() const { return pressed_; }
    // The tint the target graphic is drawn with now.
    Color tint() const;
    // Interactable itself and under no group that is not.
    bool isInteractable() const;
    // Clicks it as a finger would (tests, scripts, the console).
    void click();

    uint32_t pointerEvents() const override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

    void OnCreate() override;
    void OnDisable() override;

private:
    static void describe(TypeBuilder<UiButton>& t);
    bool pressed_ = false;
};

} // namespace engine
