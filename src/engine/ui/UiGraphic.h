#pragma once

#include "engine/core/objects/Color.h"
#include "engine/core/objects/Component.h"

namespace engine {

class UiRect;

// Something a UI element draws (an image or a text label). Requires a UiRect on its object. Drawn in
// hierarchy order within its canvas (later on top), when enabled on an active object, with its colour
// times the group alphas above it. A raycast target takes pointer presses for its object.
class UiGraphic : public Component {
    ENGINE_TYPE(UiGraphic, Component)

public:
    Color color;
    bool raycastTarget = true;

    const Color& getColor() const { return color; }
    void setColor(const Color& c) { color = c; }
    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

    UiRect* rectTransform() const;

private:
    static void describe(TypeBuilder<UiGraphic>& t);
};

} // namespace engine
