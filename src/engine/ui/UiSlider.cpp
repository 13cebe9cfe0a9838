#include "engine/ui/UiSlider.h"

#include "engine/core/objects/BoundSignature.h"
#include "engine/core/reflection/FieldCheck.h"

#include <algorithm>
#include <cmath>

#include <glm/mat3x3.hpp>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace engine {

ENGINE_DEFINE_TYPE(UiSlider)

void UiSlider::describe(TypeBuilder<UiSlider>& t) {
    t.field("fillRect", &UiSlider::fillRect);
    t.field("handleRect", &UiSlider::handleRect);
    t.field("wholeNumbers", &UiSlider::wholeNumbers);
    t.field("interactable", &UiSlider::interactable);
    // The range before the value, so data that sets both clamps the value to its own range.
    const FieldCheck value = FieldCheck::range(-FieldLimits::parameter, FieldLimits::parameter);
    t.property("minValue", &UiSlider::minValue, &UiSlider::setMinValue).attach(value);
    t.property("maxValue", &UiSlider::maxValue, &UiSlider::setMaxValue).attach(value);
    t.property("value", &UiSlider::value, &UiSlider::setValue).attach(value);
    t.field("onValueChanged", &UiSlider::onValueChanged).attach(BoundSignature(BoundArgument::Float));
}

float UiSlider::limited(float v) const {
    // A range given upside down still limits between its two ends.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    if (wholeNumbers) {
        v = std::round(v);
    }
    return std::clamp(v, lo, hi);
}

void UiSlider::setValue(float v) {
    const float next = limited(v);
    // NaN never equals itself: it is refused rather than raised every time.
    if (std::isnan(next) || next == value_) {
        placeParts();
        return;
    }
    value_ = next;
    placeParts();
    valueChanged.raise(value_);
    onValueChanged.raise(Value(value_));
}

void UiSlider::setRange(float min, float max) {
    min_ = min;
    max_ = max;
    setValue(value_);
}

float UiSlider::normalizedValue() const {
    if (max_ == min_) {
        return 0.0f;
    }
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void UiSlider::placeParts() const {
    const float t = normalizedValue();
    if (UiRect* fill = fillRect.get()) {
        fill->anchorMax.x = t;
    }
    if (UiRect* handle = handleRect.get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

bool UiSlider::acceptsPointer() const {
    return interactable && isActiveAndEnabled() && UiGroup::allowsInteraction(sceneObject());
}

void UiSlider::setFromPointer(const PointerEvent& e) {
    const UiRect* rect = getComponent<UiRect>();
    if (!rect || rect->width() <= 0.0f) {
        return;
    }
    // The pointer in the slider's own space, then as a fraction of its width.
    const glm::mat3 toLocal = glm::inverse(rect->toScreen() * rect->toCanvas());
    const glm::vec3 local = toLocal * glm::vec3(e.position, 1.0f);
    const float t = std::clamp((local.x - rect->rect().x) / rect->width(), 0.0f, 1.0f);
    setValue(min_ + t * (max_ - min_));
}

uint32_t UiSlider::pointerEvents() const {
    return PointerEvents::Down | PointerEvents::BeginDrag | PointerEvents::Drag | PointerEvents::EndDrag;
}

void UiSlider::OnPointerDown(const PointerEvent& e) {
    if (acceptsPointer()) {
        setFromPointer(e);
    }
}

void UiSlider::OnBeginDrag(const PointerEvent& e) {
    if (acceptsPointer()) {
        setFromPointer(e);
    }
}

void UiSlider::OnDrag(const PointerEvent& e) {
    if (acceptsPointer()) {
        setFromPointer(e);
    }
}

void UiSlider::OnEndDrag(const PointerEvent&) {}

void UiSlider::OnLateUpdate() {
    // The parts may have been swapped or moved since the value last changed.
    placeParts();
}

} // namespace engine
