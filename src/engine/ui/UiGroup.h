#pragma once

#include "engine/core/objects/Component.h"

namespace engine {

class SceneObject;

// Fades a subtree: every graphic below is drawn with its alpha times `alpha` (groups multiply). With
// `blocksInput` off, nothing below takes pointer events (presses pass through to what lies under);
// with `interactable` off, the buttons and sliders below ignore the pointer.
class UiGroup : public Component {
    ENGINE_TYPE(UiGroup, Component)

public:
    float alpha = 1.0f;
    bool blocksInput = true;
    bool interactable = true;

    float getAlpha() const { return alpha; }
    void setAlpha(float a) { alpha = a; }

    // Whether the controls on an element may take the pointer: false when an enabled group on it or
    // on one of its ancestors has `interactable` off.
    static bool allowsInteraction(const SceneObject& element);

private:
    static void describe(TypeBuilder<UiGroup>& t);
};

} // namespace engine
