#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// The three units a screen position is given in, and the only conversions between them:
// - window points: what the windowing system reports (window size, mouse), origin at the top-left
//   corner, y down; on a high-DPI screen one point covers several pixels;
// - drawable pixels: what is drawn and what Input's pointer positions are, origin at the bottom-left
//   corner, y up;
// - normalised units: -1 at the left and bottom edges of the drawable, +1 at the right and top edges.
// A plain value: copying it is free, nothing allocates.
class ScreenSpace {
public:
    ScreenSpace() = default;
    // Both sizes of the same window; a window whose drawable matches its points has a scale of 1.
    ScreenSpace(glm::vec2 windowPoints, glm::vec2 drawablePixels)
        : points_(windowPoints), pixels_(drawablePixels) {}
    // A screen whose points are its pixels (headless runs, tests).
    static ScreenSpace ofPixels(glm::vec2 pixels) { return {pixels, pixels}; }

    glm::vec2 windowPoints() const { return points_; }
    glm::vec2 drawablePixels() const { return pixels_; }
    // Pixels per point on each axis; 1 on an axis without size.
    glm::vec2 pixelsPerPoint() const;

    glm::vec2 pointsToPixels(glm::vec2 points) const;
    glm::vec2 pixelsToPoints(glm::vec2 pixels) const;
    // A touch position as a fraction of the window (0..1, origin at the top-left, y down) in pixels.
    glm::vec2 touchToPixels(glm::vec2 fraction) const;
    // A screen axis without size reads 0 (the centre).
    glm::vec2 pixelsToNormalised(glm::vec2 pixels) const;
    glm::vec2 normalisedToPixels(glm::vec2 normalised) const;

    // A safe area given as insets in pixels from each edge (left, top, right, bottom) as a rectangle
    // (x, y, width, height) in drawable pixels; insets larger than the screen leave an empty rectangle.
    glm::vec4 safeAreaFromInsets(glm::vec4 insets) const;

private:
    glm::vec2 points_{1080.0f, 1920.0f};
    glm::vec2 pixels_{1080.0f, 1920.0f};
};

} // namespace engine
