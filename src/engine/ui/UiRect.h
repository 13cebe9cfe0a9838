#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/objects/Component.h"

namespace engine {

// A UI element's rectangle, laid out in its parent's rectangle (the canvas for a top element), in canvas
// units with +Y up. The anchors are fractions of the parent's rectangle (min: bottom-left, max:
// top-right); equal anchors pin a point, different ones stretch. `sizeDelta` is added to the anchors'
// span to give the size; `pivot` (fractions of the own rectangle) is the point placed at the anchors'
// reference point plus the anchored position. The anchored position is the transform's local position
// (x, y), so transform tweens move UI elements; the local scale (x, y) and the rotation about Z apply
// around the pivot.
class UiRect : public Component {
    ENGINE_TYPE(UiRect, Component)

public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 position);

    // The laid-out rectangle in the element's own space (x, y: bottom-left corner relative to the pivot;
    // z, w: width and height), as of the last layout (the UI lays out before dispatching pointer events
    // and before drawing, and `UiSystem::layout` on demand).
    glm::vec4 rect() const { return rect_; }
    float width() const { return rect_.z; }
    float height() const { return rect_.w; }
    // The element's own space to canvas units (pivot at the origin), as of the last layout.
    const glm::mat3& toCanvas() const { return toCanvas_; }
    // Canvas units to drawable pixels for this element's canvas, as of the last layout.
    const glm::mat3& toScreen() const { return toScreen_; }
    // Whether a point in drawable pixels lies inside the rectangle.
    bool containsScreenPoint(glm::vec2 pixels) const;

    // Written by the layout.
    void setLayout(glm::vec4 rect, const glm::mat3& toCanvas, const glm::mat3& toScreen) {
        rect_ = rect;
        toCanvas_ = toCanvas;
        toScreen_ = toScreen;
    }

private:
    static void describe(TypeBuilder<UiRect>& t);

    glm::vec4 rect_{0.0f};
    glm::mat3 toCanvas_{1.0f};
    glm::mat3 toScreen_{1.0f};
};

} // namespace engine
