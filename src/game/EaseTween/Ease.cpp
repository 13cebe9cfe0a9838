/*
 * Computes easing curves as stateless functions of k. Shapes that the engine also has are
 * forwarded to it; the quartic, quintic, exponential, circular and elastic ones are worked out
 * here. The InOut curves computed here double k and use one formula for each half, the two meeting
 * at 0.5.
 */
#include "game/EaseTween/Ease.h"

#include <cmath>

#include "engine/core/base/FloatCompare.h"
#include "engine/tween/EaseCurve.h"

namespace EaseTween {

namespace {

constexpr float kTwoPi = 6.2831855f;

// The hammer's last arc: the engine's last bounce arc (curvature 7.5625, vertex at 2.625 / 2.75), lowered.
constexpr float kBounceCurvature = 7.5625f;
constexpr float kBounceCentre4 = 2.625f / 2.75f;

} // namespace

float Ease::Linear(float k) {
    return engine::EaseCurve::linear(k);
}

float Ease::Quadratic::In(float k) {
    return engine::EaseCurve::inQuad(k);
}

float Ease::Quadratic::Out(float k) {
    return engine::EaseCurve::outQuad(k);
}

float Ease::Quadratic::InOut(float k) {
    return engine::EaseCurve::inOutQuad(k);
}

float Ease::Cubic::In(float k) {
    return engine::EaseCurve::inCubic(k);
}

float Ease::Cubic::Out(float k) {
    return engine::EaseCurve::outCubic(k);
}

float Ease::Cubic::InOut(float k) {
    return engine::EaseCurve::inOutCubic(k);
}

float Ease::Quartic::In(float k) {
    return k * k * k * k;
}

// The ease-in curve turned round: k = 0.5 gives v = -0.5 and 1 - 0.0625 = 0.9375.
float Ease::Quartic::Out(float k) {
    const float v = k - 1.0f;
    return 1.0f - v * v * v * v;
}

// k = 0.25 gives u = 0.5 and 0.03125; k = 0.75 gives v = -0.5 and 0.96875, its mirror image.
float Ease::Quartic::InOut(float k) {
    const float u = 2.0f * k;
    if (u < 1.0f) {
        return 0.5f * u * u * u * u;
    }
    const float v = u - 2.0f;
    return -0.5f * (v * v * v * v - 2.0f);
}

float Ease::Quintic::In(float k) {
    return k * k * k * k * k;
}

float Ease::Quintic::Out(float k) {
    const float v = k - 1.0f;
    return v * v * v * v * v + 1.0f;
}

float Ease::Quintic::InOut(float k) {
    const float u = 2.0f * k;
    if (u < 1.0f) {
        return 0.5f * u * u * u * u * u;
    }
    const float v = u - 2.0f;
    return 0.5f * (v * v * v * v * v + 2.0f);
}

float Ease::Sinusoidal::In(float k) {
    return engine::EaseCurve::inSine(k);
}

float Ease::Sinusoidal::Out(float k) {
    return engine::EaseCurve::outSine(k);
}

float Ease::Sinusoidal::InOut(float k) {
    return engine::EaseCurve::inOutSine(k);
}

// The bare formula gives 1/1024 at k = 0, so the start is pinned to avoid a small jump.
float Ease::Exponential::In(float k) {
    if (engine::approximately(k, 0.0f)) {
        return 0.0f;
    }
    return std::pow(1024.0f, k - 1.0f);
}

// Unpinned, the end would stop at 1 - 1/1024, just short of 1.
float Ease::Exponential::Out(float k) {
    if (engine::approximately(k, 1.0f)) {
        return 1.0f;
    }
    return 1.0f - std::exp2(-10.0f * k);
}

float Ease::Exponential::InOut(float k) {
    if (k <= 0.0f) {
        return 0.0f;
    }
    if (k >= 1.0f) {
        return 1.0f;
    }
    const float u = 2.0f * k;
    if (u < 1.0f) {
        return 0.5f * std::pow(1024.0f, u - 1.0f);
    }
    return 0.5f * (2.0f - std::exp2(-10.0f * (u - 1.0f)));
}

// Follows a quarter circle: k = 0.6 gives 1 - sqrt(0.64) = 0.2.
float Ease::Circular::In(float k) {
    return 1.0f - std::sqrt(1.0f - k * k);
}

float Ease::Circular::Out(float k) {
    const float v = k - 1.0f;
    return std::sqrt(1.0f - v * v);
}

float Ease::Circular::InOut(float k) {
    const float u = 2.0f * k;
    if (u < 1.0f) {
        return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
    }
    const float v = u - 2.0f;
    return 0.5f * (std::sqrt(1.0f - v * v) + 1.0f);
}

// At k = 0 the formula would give about -0.001, hence the pin; the upper one also holds later
// inputs at 1.
float Ease::Elastic::In(float k) {
    if (k <= 0.0f) {
        return 0.0f;
    }
    if (k >= 1.0f) {
        return 1.0f;
    }
    return -std::exp2(10.0f * (k - 1.0f)) * std::sin((k - 1.1f) * kTwoPi / 0.4f);
}

// Swings past the end before settling: k = 0.1 gives 1, and k = 0.2 gives 0.25 * 1 + 1 = 1.25.
float Ease::Elastic::Out(float k) {
    if (k <= 0.0f) {
        return 0.0f;
    }
    if (k >= 1.0f) {
        return 1.0f;
    }
    return std::exp2(-10.0f * k) * std::sin((k - 0.1f) * kTwoPi / 0.4f) + 1.0f;
}

// The ends come out at about -0.0005 and 1.0005, so a caller that needs exact end values must set
// them itself.
float Ease::Elastic::InOut(float k) {
    const float u = 2.0f * k;
    const float a = u - 1.0f;
    const float theta = (a - 0.1f) * kTwoPi / 0.4f;
    if (u < 1.0f) {
        return -0.5f * std::exp2(10.0f * a) * std::sin(theta);
    }
    return 0.5f * std::exp2(-10.0f * a) * std::sin(theta) + 1.0f;
}

float Ease::Back::In(float k) {
    return engine::EaseCurve::inBack(k);
}

float Ease::Back::Out(float k) {
    return engine::EaseCurve::outBack(k);
}

float Ease::Back::InOut(float k) {
    return engine::EaseCurve::inOutBack(k);
}

float Ease::Bounce::In(float k) {
    return engine::EaseCurve::inBounce(k);
}

float Ease::Bounce::Out(float k) {
    return engine::EaseCurve::outBounce(k);
}

float Ease::Bounce::InOut(float k) {
    return engine::EaseCurve::inOutBounce(k);
}

float Ease::Bounce::OutHammer(float k) {
    if (k < 1.0f / 2.75f) {
        return engine::EaseCurve::outBounce(k); // the first arc
    }
    // The arc is lowest, 0.884375, at k of about 0.9545; at k = 1 the square term adds 0.015625,
    // which makes 0.9.
    const float d = k - kBounceCentre4;
    return kBounceCurvature * (d * d) + 0.884375f;
}

} // namespace EaseTween
