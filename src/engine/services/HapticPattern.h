#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/reflection/EnumInfo.h"

namespace engine {

// The patterns a haptics backend plays, by number.
enum class HapticPattern : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

ENGINE_ENUM(HapticPattern, {"Selection", 0}, {"Success", 1}, {"Warning", 2}, {"Failure", 3},
            {"LightImpact", 4}, {"MediumImpact", 5}, {"HeavyImpact", 6})

// The pattern of a number, or nothing for a number outside the list.
inline std::optional<HapticPattern> hapticPatternOf(int32_t number) {
    if (enumInfoOf<HapticPattern>().nameOf(number)) {
        return static_cast<HapticPattern>(number);
    }
    return std::nullopt;
}

// How long a pattern plays, in milliseconds: taps are short, outcomes longer, impacts grow with their
// weight. A controller's rumble and a phone's vibration both take it.
inline uint32_t hapticPatternMilliseconds(HapticPattern pattern) {
    constexpr uint32_t lengths[] = {15, 60, 90, 150, 25, 40, 60}; // by pattern number
    const auto index = static_cast<size_t>(pattern);
    return index < sizeof lengths / sizeof lengths[0] ? lengths[index] : 0;
}

inline std::string hapticPatternName(HapticPattern pattern) {
    return enumInfoOf<HapticPattern>().nameOrNumber(static_cast<int64_t>(pattern));
}

} // namespace engine
