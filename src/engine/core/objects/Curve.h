#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// One key of a curve: the value at a time and the slopes (value per second) leaving it to the left and to
// the right.
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    bool operator==(const CurveKey&) const = default;
};

// A float over time: keys in time order, cubic Hermite segments between them (each key's outTangent to the
// next key's inTangent), and the end values held before the first key and after the last. A curve without
// keys reads 0.
struct Curve {
    std::vector<CurveKey> keys;
    bool operator==(const Curve&) const = default;

    float evaluate(float time) const;
};

} // namespace engine
