#include "game/Utils/FloatEx.h"

#include <cmath>

namespace Utils {

namespace {

// Round half to even without depending on the floating-point environment's rounding mode.
float roundHalfEven(float q) {
    if (!std::isfinite(q)) {
        return q;
    }
    float whole = std::trunc(q);
    // Exact: |whole| is zero or at least half of |q|, and both have the same sign.
    float fraction = q - whole;
    if (std::fabs(fraction) != 0.5f) {
        return std::round(q);
    }
    return std::fmod(whole, 2.0f) == 0.0f ? whole : whole + std::copysign(1.0f, q);
}

} // namespace

bool FloatEx::InRange(float numberToCheck, float bottom, float top) {
    return bottom <= numberToCheck && numberToCheck <= top;
}

float FloatEx::RoundTo(float f, float to) {
    float q = f / to;
    return roundHalfEven(q) * to;
}

float FloatEx::Remap(float value, float from1, float to1, float from2, float to2, bool clamp) {
    float result = (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    if (clamp) {
        if (result < from2) {
            return from2;
        }
        if (result > to2) {
            return to2;
        }
    }
    return result;
}

float FloatEx::Remap01(float value, float from1, float to1) {
    float t = (value - from1) / (to1 - from1);
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t > 1.0f) {
        return 1.0f;
    }
    return t;
}

bool FloatEx::Approx(float x, float y, float epsilon) {
    if (x == y) {
        return true;
    }
    float e = (std::fabs(x) + std::fabs(y) + 10.0f) * epsilon;
    float diff = x - y;
    return -e < diff && diff < e;
}

} // namespace Utils
