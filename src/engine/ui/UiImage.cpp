/*
 * Describes an image's drawing settings to reflection and keeps its fill amount in range; no
 * drawing happens here.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

ENGINE_DEFINE_TYPE(UiImage)

void UiImage::describe(TypeBuilder<UiImage>& t) {
    t.field("sprite", &UiImage::sprite);
    t.field("type", &UiImage::type);
    t.field("preserveAspect", &UiImage::preserveAspect);
    t.field("border", &UiImage::border).attach(FieldCheck::nonNegative(FieldLimits::pixels));
    t.field("fillMethod", &UiImage::fillMethod);
    t.field("fillOrigin", &UiImage::fillOrigin);
    t.field("fillClockwise", &UiImage::fillClockwise);
    // Registered through its getter and setter because the member is private, unlike the plain
    // fields above.
    t.property("fillAmount", &UiImage::fillAmount, &UiImage::setFillAmount).attach(FieldCheck::range(0, 1));
}

// Out-of-range amounts are pulled in, not rejected: 1.3 is stored as 1.
void UiImage::setFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

} // namespace engine
