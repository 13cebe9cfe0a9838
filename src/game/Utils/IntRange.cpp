/*
 * Tests, draws and clamps against min and max as they stand at each call.
 */
#include "game/Utils/IntRange.h"

#include "engine/core/base/Random.h"

namespace Utils {

bool IntRange::IsInRange(int32_t value) const {
    return min <= value && value <= max;
}

int32_t IntRange::Random() const {
    return engine::Random::range(min, max);
}

// The min test comes first: with min 5 and max 2, value 3 gives 5.
int32_t IntRange::ClampValue(int32_t value) const {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

void IntRange::ClampValue(int32_t* value) const {
    *value = ClampValue(*value);
}

} // namespace Utils
