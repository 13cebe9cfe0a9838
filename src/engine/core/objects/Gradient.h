#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/objects/Color.h"

namespace engine {

// A colour key of a gradient (its alpha is ignored: alpha has keys of its own).
struct GradientColorKey {
    float time = 0.0f;
    Color color;
    bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float time = 0.0f;
    float alpha = 1.0f;
    bool operator==(const GradientAlphaKey&) const = default;
};

// A colour over 0..1: colour keys and alpha keys, each in time order and blended linearly between
// neighbours, the end keys held outside them. Without colour keys the colour is white; without alpha keys
// the alpha is 1.
struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    bool operator==(const Gradient&) const = default;

    Color evaluate(float time) const;
};

} // namespace engine
