#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/objects/LayerSet.h"

namespace engine {

// The names of the 32 layers and which layers collide with which, one table for the whole program: scene
// files, masks in data, queries, the physics layer and the content validator all read it. Layer 0 is
// "Default" until the project's settings name it otherwise; an unnamed layer has the empty name and cannot
// be named in data. Every layer collides with every layer until told otherwise.
class LayerNames {
public:
    // "" for an unnamed layer or an index outside 0..31.
    static const std::string& nameOf(int layer);
    // The layer with this name, or -1 (the empty name names no layer).
    static int indexOf(std::string_view name);
    // Replaces the whole table (boot, tests). Names must be unique; a repeated name keeps its first layer
    // and the later one is left unnamed (the caller reports it).
    static void set(const std::array<std::string, kLayerCount>& names);
    // Back to "Default" on layer 0 and nothing else, every pair colliding.
    static void reset();

    // The layers that objects on `layer` collide with (None for an index outside 0..31).
    static LayerSet collidesWith(int layer);
    // Sets both directions of a pair at once; the matrix is always symmetric. An index outside 0..31 is
    // ignored.
    static void setCollides(int a, int b, bool collide);
    // Counts changes of the collision matrix, so a layer that caches it can tell when to refresh.
    static uint64_t matrixVersion();
    // The table as a flags enumeration of LayerSet: every named layer's bit, and "All".
    static const EnumInfo& enumInfo();
};

} // namespace engine
