/*
 * Computes easing curves as plain polynomials, sines and parabolas, with no state and no clamping.
 * The in-out forms double k and join two half-size pieces at k = 0.5, and the in and in-out
 * bounces are built from outBounce().
 */
#include "engine/tween/EaseCurve.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// The order of operations below is part of the result: the game's tests hold these curves to the bit.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// The in-out curve squeezes each swing into half the range and half the height, so it needs a
// larger constant for a similar overshoot.
constexpr float kBackInOut = 1.70158f * 1.525f;

// This is 2.75 squared, so the first arc reaches exactly 1 in theory at its edge: 7.5625 * (1 /
// 2.75)^2 = 1.
constexpr float kBounceCurvature = 7.5625f;
constexpr float kBounceEdge1 = 1.0f / 2.75f;
constexpr float kBounceEdge2 = 2.0f / 2.75f;
constexpr float kBounceEdge3 = 2.5f / 2.75f;
constexpr float kBounceCentre2 = 1.5f / 2.75f;
constexpr float kBounceCentre3 = 2.25f / 2.75f;
constexpr float kBounceCentre4 = 2.625f / 2.75f;

// The parabola opens upward, so top is its lowest value, reached at the centre. For the second arc
// the edges lie 0.5 / 2.75 from the centre, giving 0.25 + 0.75 = 1, where the neighbouring arcs
// meet it.
float bounceArc(float k, float centre, float top) {
    const float d = k - centre;
    return kBounceCurvature * (d * d) + top;
}

} // namespace

float EaseCurve::linear(float k) {
    return k;
}

float EaseCurve::inSine(float k) {
    return 1.0f - std::cos(k * kPi * 0.5f);
}

float EaseCurve::outSine(float k) {
    return std::sin(k * kPi * 0.5f);
}

float EaseCurve::inOutSine(float k) {
    return 0.5f * (1.0f - std::cos(k * kPi));
}

float EaseCurve::inQuad(float k) {
    return k * k;
}

float EaseCurve::outQuad(float k) {
    return k * (2.0f - k);
}

float EaseCurve::inOutQuad(float k) {
    const float u = 2.0f * k;
    if (u < 1.0f) {
        return 0.5f * u * u;
    }
    const float v = u - 1.0f;
    // For k = 0.75, v is 0.5 and the result is -0.5 * (0.5 * -1.5 - 1) = 0.875.
    return -0.5f * (v * (v - 2.0f) - 1.0f);
}

float EaseCurve::inCubic(float k) {
    return k * k * k;
}

float EaseCurve::outCubic(float k) {
    const float v = k - 1.0f;
    return v * v * v + 1.0f;
}

float EaseCurve::inOutCubic(float k) {
    const float u = 2.0f * k;
    if (u < 1.0f) {
        return 0.5f * u * u * u;
    }
    const float v = u - 2.0f;
    return 0.5f * (v * v * v + 2.0f);
}

float EaseCurve::inBack(float k) {
    // The bracket is negative for small k, which makes the pull back: k = 0.5 gives about -0.088.
    return k * k * ((kBack + 1.0f) * k - kBack);
}

float EaseCurve::outBack(float k) {
    const float v = k - 1.0f;
    return v * v * ((kBack + 1.0f) * v + kBack) + 1.0f;
}

float EaseCurve::inOutBack(float k) {
    const float u = 2.0f * k;
    if (u < 1.0f) {
        return 0.5f * (u * u) * ((kBackInOut + 1.0f) * u - kBackInOut);
    }
    const float v = u - 2.0f;
    return 0.5f * (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f);
}

float EaseCurve::inBounce(float k) {
    // The same bounce turned around in both time and value, so the small hops come first.
    return 1.0f - outBounce(1.0f - k);
}

float EaseCurve::outBounce(float k) {
    if (k < kBounceEdge1) {
        return kBounceCurvature * (k * k);
    }
    if (k < kBounceEdge2) {
        return bounceArc(k, kBounceCentre2, 0.75f);
    }
    if (k < kBounceEdge3) {
        return bounceArc(k, kBounceCentre3, 0.9375f);
    }
    return bounceArc(k, kBounceCentre4, 0.984375f);
}

float EaseCurve::inOutBounce(float k) {
    if (k < 0.5f) {
        return 0.5f * (1.0f - outBounce(1.0f - 2.0f * k));
    }
    return 0.5f * outBounce(2.0f * k - 1.0f) + 0.5f;
}

} // namespace engine
