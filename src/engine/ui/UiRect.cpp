/*
 * Describes a rectangle's layout fields to reflection, maps the anchored position onto the
 * transform's local position, and tests screen points against the last layout's rectangle and
 * matrices.
 */
#include "engine/ui/UiRect.h"

#include <glm/mat3x3.hpp>

#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

ENGINE_DEFINE_TYPE(UiRect)

void UiRect::describe(TypeBuilder<UiRect>& t) {
    // Anchors and the pivot are fractions of a rectangle; they may reach past it, not without end.
    const FieldCheck fraction = FieldCheck::range(-FieldLimits::factor, FieldLimits::factor);
    t.field("anchorMin", &UiRect::anchorMin).attach(fraction);
    t.field("anchorMax", &UiRect::anchorMax).attach(fraction);
    t.field("pivot", &UiRect::pivot).attach(fraction);
    t.field("sizeDelta", &UiRect::sizeDelta)
        .attach(FieldCheck::range(-FieldLimits::pixels, FieldLimits::pixels));
}

glm::vec2 UiRect::anchoredPosition() const {
    const glm::vec3 p = transform().localPosition();
    return {p.x, p.y};
}

void UiRect::setAnchoredPosition(glm::vec2 position) {
    const glm::vec3 p = transform().localPosition();
    // The depth is read back and kept, since only x and y belong to the anchored position.
    transform().setLocalPosition({position.x, position.y, p.z});
}

bool UiRect::containsScreenPoint(glm::vec2 pixels) const {
    // Own space goes to canvas units first, then to pixels; the inverse brings the point back, so
    // a rotated or scaled element is still tested against an upright rectangle. Points on the
    // edges count as inside.
    const glm::mat3 toLocal = glm::inverse(toScreen_ * toCanvas_);
    const glm::vec3 local = toLocal * glm::vec3(pixels, 1.0f);
    return local.x >= rect_.x && local.x <= rect_.x + rect_.z && local.y >= rect_.y &&
           local.y <= rect_.y + rect_.w;
}

} // namespace engine
