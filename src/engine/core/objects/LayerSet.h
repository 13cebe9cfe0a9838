#pragma once

#include <cstdint>

#include "engine/core/reflection/EnumInfo.h"

namespace engine {

// The number of layers a scene object can be on (SceneObject::layer() is 0..31).
inline constexpr int kLayerCount = 32;

// A set of layers, one bit per layer (bit i is layer i): the masks of queries, collision rules and
// components. In data it is written by the layers' names (see LayerNames).
enum class LayerSet : uint32_t {
    None = 0,
    All = 0xffffffffu,
};

constexpr LayerSet layerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? static_cast<LayerSet>(1u << layer) : LayerSet::None;
}
constexpr LayerSet operator|(LayerSet a, LayerSet b) {
    return static_cast<LayerSet>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr LayerSet operator&(LayerSet a, LayerSet b) {
    return static_cast<LayerSet>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr LayerSet operator~(LayerSet a) {
    return static_cast<LayerSet>(~static_cast<uint32_t>(a));
}
constexpr bool contains(LayerSet set, int layer) {
    return (set & layerBit(layer)) != LayerSet::None;
}
constexpr uint32_t bitsOf(LayerSet set) {
    return static_cast<uint32_t>(set);
}

// The field tables see a LayerSet as a flags enumeration whose values are the named layers' bits (and
// "All"); the names are the project's (LayerNames), so they are known only once its settings are read.
const EnumInfo& describeEnum(LayerSet*);

} // namespace engine
