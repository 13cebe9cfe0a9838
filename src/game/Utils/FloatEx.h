#pragma once

#include <limits>

namespace Utils {

// Helpers on single-precision floats.
class FloatEx {
public:
    // bottom <= numberToCheck <= top.
    static bool InRange(float numberToCheck, float bottom, float top);

    // Nearest multiple of `to`; a quotient exactly halfway between two integers goes to the even one.
    static float RoundTo(float f, float to = 1.0f);

    // Linear map of [from1, to1] onto [from2, to2]. With `clamp`, the result is first held at from2
    // from below and only otherwise at to2 from above (so a reversed target range clamps to from2).
    static float Remap(float value, float from1, float to1, float from2, float to2, bool clamp = false);

    // Position of value within [from1, to1], limited to [0, 1].
    static float Remap01(float value, float from1, float to1);

    // Equal, or closer than (|x| + |y| + 10) * epsilon. The default epsilon is the smallest subnormal,
    // which in practice leaves only exact equality.
    static bool Approx(float x, float y, float epsilon = std::numeric_limits<float>::denorm_min());
};

} // namespace Utils
