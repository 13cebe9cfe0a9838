#pragma once

#include "engine/core/base/Event.h"
#include "engine/core/objects/BoundEvent.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class UiRect;

// A horizontal slider: `value` between `minValue` and `maxValue`, shown by stretching `fillRect` from
// the left and placing `handleRect` at the value. Pressing or dragging on it sets the value from the
// pointer's x. Every change of the value (by the pointer or by setValue) raises `valueChanged`, then
// the calls bound in data (`onValueChanged`, which hands the new value as a float); setting the value it
// already has raises nothing. Changing the range clamps the value (and raises when that changes it).
// The pointer maps across the slider's own rectangle: its left edge is the lower end, its right edge the
// upper end. With `interactable` off, or under a group that is not interactable, it ignores the pointer.
class UiSlider : public Component, public PointerHandler {
    ENGINE_TYPE(UiSlider, Component)

public:
    Handle<UiRect> fillRect;
    Handle<UiRect> handleRect;
    bool wholeNumbers = false;
    bool interactable = true;
    BoundEvent onValueChanged;

    Event<float> valueChanged{"UI: slider value"};

    float value() const { return value_; }
    void setValue(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setRange(float min, float max);
    void setMinValue(float min) { setRange(min, max_); }
    void setMaxValue(float max) { setRange(min_, max); }
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;

    uint32_t pointerEvents() const override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    void OnLateUpdate() override;

private:
    static void describe(TypeBuilder<UiSlider>& t);
    void setFromPointer(const PointerEvent& e);
    // The value limited to the range (and rounded with wholeNumbers).
    float limited(float v) const;
    // Stretches the fill and places the handle at the value.
    void placeParts() const;
    bool acceptsPointer() const;
    float value_ = 0.0f;
    float min_ = 0.0f;
    float max_ = 1.0f;
};

} // namespace engine
