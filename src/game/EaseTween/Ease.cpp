#include "game/EaseTween/Ease.h"

#include <cmath>

#include "engine/core/base/FloatCompare.h"

namespace EaseTween {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// Bounce parabolas: curvature and segment bounds, all over the bounce scale 2.75.
constexpr float kBounceCurvature = 7.5625f;
constexpr float kBounceEdge1 = 1.0f / 2.75f;
constexpr float kBounceEdge2 = 2.0f / 2.75f;
constexpr float kBounceEdge3 = 2.5f / 2.75f;
constexpr float kBounceCentre2 = 1.5f / 2.75f;
constexpr float kBounceCentre3 = 2.25f / 2.75f;
constexpr float kBounceCentre4 = 2.625f / 2.75f;

float bounceParabola(float k, float centre, float top) {
    const float d = k - centre;
    return kBounceCurvature * (d * d) + top;
}

} // namespace

float Ease::Linear(float k) {
    return k;
}

float Ease::Quadratic::In(float k) {
    return k * k;
}

float Ease::Quadratic::Out(float k) {
    return k * (2.0f - k);
}

float Ease::Quadratic::InOut(float k) {
    const float u = 2.0f * k;
    if (u < 1.0f) {
        return 0.5f * u * u;
    }
    const float v = u - 1.0f;
    return -0.5f * (v * (v - 2.0f) - 1.0f);
}

float Ease::Cubic::In(float k) {
    return k * k * k;
}

float Ease::Cubic::Out(float k) {
    const float v = k - 1.0f;
    return v * v * v + 1.0f;
}

float Ease::Cubic::InOut(float k) {
    const float u = 2.0f * k;
    if (u < 1.0f) {
        return 0.5f * u * u * u;
    }
    const float v = u - 2.0f;
    return 0.5f * (v * v * v + 2.0f);
}

float Ease::Quartic::In(float k) {
    return k * k * k * k;
}

float Ease::Quartic::Out(float k) {
    const float v = k - 1.0f;
    return 1.0f - v * v * v * v;
}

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
    return 1.0f - std::cos(k * kPi * 0.5f);
}

float Ease::Sinusoidal::Out(float k) {
    return std::sin(k * kPi * 0.5f);
}

float Ease::Sinusoidal::InOut(float k) {
    return 0.5f * (1.0f - std::cos(k * kPi));
}

float Ease::Exponential::In(float k) {
    if (engine::approximately(k, 0.0f)) {
        return 0.0f;
    }
    return std::pow(1024.0f, k - 1.0f);
}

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

float Ease::Elastic::In(float k) {
    if (k <= 0.0f) {
        return 0.0f;
    }
    if (k >= 1.0f) {
        return 1.0f;
    }
    return -std::exp2(10.0f * (k - 1.0f)) * std::sin((k - 1.1f) * kTwoPi / 0.4f);
}

float Ease::Elastic::Out(float k) {
    if (k <= 0.0f) {
        return 0.0f;
    }
    if (k >= 1.0f) {
        return 1.0f;
    }
    return std::exp2(-10.0f * k) * std::sin((k - 0.1f) * kTwoPi / 0.4f) + 1.0f;
}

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
    return k * k * ((s + 1.0f) * k - s);
}

float Ease::Back::Out(float k) {
    const float v = k - 1.0f;
    return v * v * ((s + 1.0f) * v + s) + 1.0f;
}

float Ease::Back::InOut(float k) {
    const float u = 2.0f * k;
    if (u < 1.0f) {
        return 0.5f * (u * u) * ((s2 + 1.0f) * u - s2);
    }
    const float v = u - 2.0f;
    return 0.5f * (v * v * ((s2 + 1.0f) * v + s2) + 2.0f);
}

float Ease::Bounce::In(float k) {
    return 1.0f - Out(1.0f - k);
}

float Ease::Bounce::Out(float k) {
    if (k < kBounceEdge1) {
        return kBounceCurvature * (k * k);
    }
    if (k < kBounceEdge2) {
        return bounceParabola(k, kBounceCentre2, 0.75f);
    }
    if (k < kBounceEdge3) {
        return bounceParabola(k, kBounceCentre3, 0.9375f);
    }
    return bounceParabola(k, kBounceCentre4, 0.984375f);
}

float Ease::Bounce::InOut(float k) {
    if (k < 0.5f) {
        return 0.5f * (1.0f - Out(1.0f - 2.0f * k));
    }
    return 0.5f * Out(2.0f * k - 1.0f) + 0.5f;
}

float Ease::Bounce::OutHammer(float k) {
    if (k < kBounceEdge1) {
        return kBounceCurvature * (k * k);
    }
    return bounceParabola(k, kBounceCentre4, 0.884375f);
}

} // namespace EaseTween
