#pragma once

#include <cstdint>
#include <set>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Canvas;
class SceneObject;
class UiRect;

// Lays out one canvas's tree of rectangles (private to the UI system). A screen canvas covers the
// drawable: its size in canvas units is the drawable size divided by its scale factor, with the origin of
// canvas units at the bottom-left corner. A world canvas is as large as its own rectangle's sizeDelta,
// with the origin at its pivot; its object's world matrix places canvas units in metres.
//
// Below the canvas, every active object's UiRect is placed in its parent's rectangle. An object without
// a UiRect is skipped with everything below it (logged once per object). Nothing is allocated once each
// such object has been reported.
class UiLayout {
public:
    // Pixels per canvas unit of a screen canvas on a drawable of `screen` pixels.
    static float scaleFactor(const Canvas& canvas, glm::vec2 screen);

    // The element's own space to its parent's, pivot at the origin of both: the pivot's place in the
    // parent (anchors' reference point plus the anchored position), then rotation and scale about it.
    // `parentRect` is the parent's rectangle in its own space (x, y: bottom-left; z, w: size); `rect` is
    // set to the element's.
    static glm::mat3 place(const UiRect& element, glm::vec4 parentRect, glm::vec4& rect);

    // Lays out `canvas` and its subtree for a drawable of `screen` pixels; a world canvas is seen through
    // `viewProjection` (the main camera's). Sets the canvas's scale factor.
    void layoutCanvas(Canvas& canvas, glm::vec2 screen, const glm::mat4& viewProjection);
    // Whether the canvas lies inside another live canvas: it is then laid out and drawn as a part of
    // that one's tree.
    static bool nested(const Canvas& canvas);

    // The world canvas's map from canvas units to drawable pixels near its pivot, seen through
    // `viewProjection` on a drawable of `screen` pixels (identity when the pivot is behind the camera).
    // (Each element's toScreen is this for a world canvas: exact for hit tests on a canvas facing the
    // camera, and world canvases take no pointer events anyway.)
    static glm::mat3 worldCanvasToScreen(const Canvas& canvas, const glm::mat4& viewProjection,
                                         glm::vec2 screen);

private:
    void layoutChildren(SceneObject& parent, glm::vec4 parentRect, const glm::mat3& parentToCanvas,
                        const glm::mat3& toScreen);

    std::set<int32_t> reported_; // objects without a rectangle already logged
};

} // namespace engine
