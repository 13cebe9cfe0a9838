/*
 * Maps an ease and a progress to the matching curve, after pinning both ends. The curves
 * themselves do not clamp: outQuad(1.2) would give 0.96, whereas evaluateEase returns 1 for the
 * same input.
 */
#include "engine/tween/Ease.h"

#include "engine/tween/EaseCurve.h"

namespace engine {

float evaluateEase(Ease ease, float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
    case Ease::Linear:
        return EaseCurve::linear(t);
    case Ease::InSine:
        return EaseCurve::inSine(t);
    case Ease::OutSine:
        return EaseCurve::outSine(t);
    case Ease::InOutSine:
        return EaseCurve::inOutSine(t);
    case Ease::InQuad:
        return EaseCurve::inQuad(t);
    case Ease::OutQuad:
        return EaseCurve::outQuad(t);
    case Ease::InOutQuad:
        return EaseCurve::inOutQuad(t);
    case Ease::InCubic:
        return EaseCurve::inCubic(t);
    case Ease::OutCubic:
        return EaseCurve::outCubic(t);
    case Ease::InOutCubic:
        return EaseCurve::inOutCubic(t);
    case Ease::InBack:
        return EaseCurve::inBack(t);
    case Ease::OutBack:
        return EaseCurve::outBack(t);
    case Ease::InOutBack:
        return EaseCurve::inOutBack(t);
    case Ease::InBounce:
        return EaseCurve::inBounce(t);
    case Ease::OutBounce:
        return EaseCurve::outBounce(t);
    case Ease::InOutBounce:
        return EaseCurve::inOutBounce(t);
    }
    // Reached only by a value outside the enum, such as one cast from a number; it moves linearly.
    // With no default label, compilers can warn when a new ease lacks a case.
    return t;
}

} // namespace engine
