#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/reflection/EnumInfo.h"

namespace engine {

enum class CanvasSpace : int32_t { Screen = 0, World = 1 };
ENGINE_ENUM(CanvasSpace, {"Screen", 0}, {"World", 1})

// How a screen canvas's units follow the screen: one unit a pixel, or scaled from the reference
// resolution by width, by height or between (`match` 0 = width, 1 = height, blended logarithmically).
enum class CanvasScale : int32_t { ConstantPixels = 0, WithScreen = 1 };
ENGINE_ENUM(CanvasScale, {"ConstantPixels", 0}, {"WithScreen", 1})

// The root of a UI tree; requires a UiRect on its object. A screen canvas covers the whole drawable and
// is drawn over the 3D view, in `sortOrder` (higher on top; ties in load order). A world canvas is a
// flat rectangle placed by its transform in the world (its object's scale turns canvas units into
// metres), seen through the main camera and drawn over the 3D view without depth testing; it takes no
// pointer events (health bars, popups).
class Canvas : public Component {
    ENGINE_TYPE(Canvas, Component)

public:
    CanvasSpace space = CanvasSpace::Screen;
    CanvasScale scale = CanvasScale::WithScreen;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float match = 0.5f;
    int32_t sortOrder = 0;

    // Canvas units per drawable pixel's inverse: pixels per canvas unit, as of the last layout.
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float f) { scaleFactor_ = f; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static void describe(TypeBuilder<Canvas>& t);
    float scaleFactor_ = 1.0f;
};

} // namespace engine
