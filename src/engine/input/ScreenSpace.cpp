/*
 * Converts positions between units from just the two stored sizes, each axis on its own. Pixels
 * are the hub, and the flip between y down and y up is made on the way into or out of them.
 */
#include "engine/input/ScreenSpace.h"

#include <algorithm>

namespace engine {

glm::vec2 ScreenSpace::pixelsPerPoint() const {
    auto ratio = [](float pixels, float points) { return points > 0.0f ? pixels / points : 1.0f; };
    return {ratio(pixels_.x, points_.x), ratio(pixels_.y, points_.y)};
}

glm::vec2 ScreenSpace::pointsToPixels(glm::vec2 points) const {
    const glm::vec2 scale = pixelsPerPoint();
    // With 540x960 points on 1080x1920 pixels the scale is 2, so point (10, 20) becomes pixel (20,
    // 1880).
    return {points.x * scale.x, pixels_.y - points.y * scale.y};
}

glm::vec2 ScreenSpace::pixelsToPoints(glm::vec2 pixels) const {
    const glm::vec2 scale = pixelsPerPoint();
    return {pixels.x / scale.x, (pixels_.y - pixels.y) / scale.y};
}

glm::vec2 ScreenSpace::touchToPixels(glm::vec2 fraction) const {
    return {fraction.x * pixels_.x, (1.0f - fraction.y) * pixels_.y};
}

glm::vec2 ScreenSpace::pixelsToNormalised(glm::vec2 pixels) const {
    auto axis = [](float p, float extent) { return extent > 0.0f ? (p / extent - 0.5f) * 2.0f : 0.0f; };
    return {axis(pixels.x, pixels_.x), axis(pixels.y, pixels_.y)};
}

glm::vec2 ScreenSpace::normalisedToPixels(glm::vec2 normalised) const {
    return {(normalised.x * 0.5f + 0.5f) * pixels_.x, (normalised.y * 0.5f + 0.5f) * pixels_.y};
}

glm::vec4 ScreenSpace::safeAreaFromInsets(glm::vec4 insets) const {
    const float left = std::max(insets.x, 0.0f);
    const float top = std::max(insets.y, 0.0f);
    const float right = std::max(insets.z, 0.0f);
    const float bottom = std::max(insets.w, 0.0f);
    const float width = std::max(pixels_.x - left - right, 0.0f);
    const float height = std::max(pixels_.y - top - bottom, 0.0f);
    // The origin is at the bottom-left, so y starts at the bottom inset: insets (0, 100, 0, 50) on
    // 1080x1920 give (0, 50, 1080, 1770).
    return {std::min(left, pixels_.x), std::min(bottom, pixels_.y), width, height};
}

} // namespace engine
