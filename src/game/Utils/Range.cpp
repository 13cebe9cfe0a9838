/*
 * Tests, draws and clamps floats against the current min and max.
 */
#include "game/Utils/Range.h"

#include "engine/core/base/Random.h"

namespace Utils {

bool Range::IsInRange(float value) const {
    return min <= value && value <= max;
}

float Range::Random() const {
    return engine::Random::range(min, max);
}

// NaN fails both comparisons and comes back unchanged, though IsInRange rejects it.
float Range::ClampValue(float value) const {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

void Range::ClampValue(float* value) const {
    *value = ClampValue(*value);
}

} // namespace Utils
