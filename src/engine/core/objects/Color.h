/*
 * A plain colour value, opaque white unless set, with exact comparison and linear blending.
 */
#pragma once

namespace engine {

// RGBA, each channel 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    bool operator==(const Color&) const = default;

    // t is not clamped: from 0 to 1, a t of 1.5 gives 1.5.
    static Color lerp(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
};

} // namespace engine
