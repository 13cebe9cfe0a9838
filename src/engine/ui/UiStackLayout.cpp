/*
 * Lines up child rectangles in two passes: the first adds up their sizes along the axis, the
 * second moves a cursor through them and writes each one's anchors, pivot and position. Both
 * passes pick children through the same filter, so the total matches what gets placed.
 */
#include "engine/ui/UiStackLayout.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

void place(UiRect& rect, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position) {
    // Exact comparison is enough to leave a settled row untouched: unchanged sizes give the same
    // floats on the next pass.
    if (rect.anchorMin != anchor || rect.anchorMax != anchor || rect.pivot != pivot) {
        rect.anchorMin = anchor;
        rect.anchorMax = anchor;
        rect.pivot = pivot;
    }
    if (rect.anchoredPosition() != position) {
        rect.setAnchoredPosition(position);
    }
}

// Children that take part: active ones with a rectangle, not about to be destroyed.
UiRect* stacked(const Transform& child) {
    const SceneObject& object = child.sceneObject();
    return object.activeSelf() && !object.destroyPending() ? object.getComponent<UiRect>() : nullptr;
}

} // namespace

ENGINE_DEFINE_TYPE(UiStackLayout)

void UiStackLayout::describe(TypeBuilder<UiStackLayout>& t) {
    t.requireComponent<UiRect>();
    t.field("axis", &UiStackLayout::axis);
    t.field("spacing", &UiStackLayout::spacing)
        .attach(FieldCheck::range(-FieldLimits::pixels, FieldLimits::pixels));
    t.field("padding", &UiStackLayout::padding)
        .attach(FieldCheck::range(-FieldLimits::pixels, FieldLimits::pixels));
}

void UiStackLayout::OnLateUpdate() {
    arrange();
}

void UiStackLayout::arrange() {
    float total = 0.0f;
    int count = 0;
    for (const Transform* child : transform().children()) {
        if (const UiRect* rect = stacked(*child)) {
            total += axis == StackAxis::Horizontal ? rect->sizeDelta.x : rect->sizeDelta.y;
            ++count;
        }
    }
    if (count == 0) {
        return;
    }
    // There is one gap fewer than there are children. Three children 100 wide with spacing 10
    // total 320, so their left edges land at -160, -50 and 60 from the centre.
    total += spacing * static_cast<float>(count - 1);
    float cursor = axis == StackAxis::Horizontal ? -total * 0.5f : -padding;
    for (const Transform* child : transform().children()) {
        UiRect* rect = stacked(*child);
        if (!rect) {
            continue;
        }
        if (axis == StackAxis::Horizontal) {
            place(*rect, {0.5f, 0.5f}, {0.0f, 0.5f}, {cursor, 0.0f});
            cursor += rect->sizeDelta.x + spacing;
        } else {
            // The cursor falls from the top edge: with padding 8, spacing 4 and heights of 20, the
            // first two tops lie at -8 and -32.
            place(*rect, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, cursor});
            cursor -= rect->sizeDelta.y + spacing;
        }
    }
}

} // namespace engine
