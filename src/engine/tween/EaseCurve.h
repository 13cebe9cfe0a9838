#pragma once

namespace engine {

// The easing curves themselves: a normalised time k (0 at the start of a motion, 1 at its end) to a
// normalised progress, in single precision and without clamping (outside 0..1 the formulas go on).
// Tweens reach them through evaluateEase, which pins the ends; the game's own ease table calls them
// directly, so both ease the same shape to the same bits.
struct EaseCurve {
    static float linear(float k);

    static float inSine(float k);
    static float outSine(float k);
    static float inOutSine(float k);

    static float inQuad(float k);
    static float outQuad(float k);
    static float inOutQuad(float k);

    static float inCubic(float k);
    static float outCubic(float k);
    static float inOutCubic(float k);

    // Overshoot about 10% (1.70158; 1.70158 * 1.525 for InOut, which gives the same look).
    static float inBack(float k);
    static float outBack(float k);
    static float inOutBack(float k);

    // Four parabolic arcs over the bounce scale 2.75, each lower than the last, landing on 1.
    static float inBounce(float k);
    static float outBounce(float k);
    static float inOutBounce(float k);
};

} // namespace engine
