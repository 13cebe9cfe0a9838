#pragma once

#include "game/Utils/IClampable.h"
#include "game/Utils/IRange.h"

namespace Utils {

// A closed float interval [min, max]. The bounds are taken as given; nothing checks min <= max.
class Range : public IRange<float>, public IClampable<float> {
public:
    float min = 0.0f;
    float max = 0.0f;

    Range() = default;
    Range(float minValue, float maxValue) : min(minValue), max(maxValue) {}

    bool IsInRange(float value) const override;
    // Uniform in [min, max], both ends included.
    float Random() const override;

    // Below min gives min, otherwise above max gives max.
    float ClampValue(float value) const override;
    void ClampValue(float* value) const override;
};

} // namespace Utils
