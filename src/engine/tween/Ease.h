#pragma once

#include "engine/core/reflection/EnumInfo.h"

namespace engine {

// Shapes of a tween's progress over its duration. A tween eases with OutQuad unless Tween::setEase says
// otherwise (defaultEase).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

ENGINE_ENUM(Ease, {"Linear", 0}, {"InSine", 1}, {"OutSine", 2}, {"InOutSine", 3}, {"InQuad", 4},
            {"OutQuad", 5}, {"InOutQuad", 6}, {"InCubic", 7}, {"OutCubic", 8}, {"InOutCubic", 9},
            {"InBack", 10}, {"OutBack", 11}, {"InOutBack", 12}, {"InBounce", 13}, {"OutBounce", 14},
            {"InOutBounce", 15})

inline constexpr Ease defaultEase = Ease::OutQuad;

// The eased value of progress t: exactly 0 for t <= 0 and exactly 1 for t >= 1. In between the Back
// curves overshoot (below 0 or above 1); the others stay within [0, 1].
float evaluateEase(Ease ease, float t);

} // namespace engine
