#pragma once

#include <cstdint>

#include "game/Utils/IClampable.h"
#include "game/Utils/IRange.h"

namespace Utils {

// A closed integer interval [min, max]. Random() draws from [min, max) though, so max is in range but
// never drawn; a range with max <= min always draws min.
class IntRange : public IRange<int32_t>, public IClampable<int32_t> {
public:
    int32_t min = 0;
    int32_t max = 0;

    IntRange() = default;
    IntRange(int32_t minValue, int32_t maxValue) : min(minValue), max(maxValue) {}

    bool IsInRange(int32_t value) const override;
    int32_t Random() const override;

    // Below min gives min, otherwise above max gives max.
    int32_t ClampValue(int32_t value) const override;
    void ClampValue(int32_t* value) const override;
};

} // namespace Utils
