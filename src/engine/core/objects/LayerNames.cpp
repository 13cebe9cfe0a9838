/*
 * Keeps layer names and the collision matrix in a single static table that every LayerNames call
 * reads or edits. Changes to names also rebuild the enumeration through which reflection sees
 * LayerSet, while changes to the matrix raise a version number for caches to compare.
 */
#include "engine/core/objects/LayerNames.h"

namespace engine {

namespace {

struct Table {
    std::array<std::string, kLayerCount> names;
    std::array<LayerSet, kLayerCount> collides{};
    uint64_t matrixVersion = 1;
    EnumInfo info;

    Table() { reset(); }
    void reset() {
        names = {};
        names[0] = "Default";
        collides.fill(LayerSet::All);
        // Raises the version rather than restarting it, so a cache filled before the reset does
        // not mistake the new matrix for its own.
        ++matrixVersion;
        rebuild();
    }
    // Must run after any change to `names`, or the enumeration keeps the old ones. A name on layer
    // 3 is listed with the value 8.
    void rebuild() {
        info.typeName = "LayerSet";
        info.flags = true;
        info.values.clear();
        info.values.emplace_back("All", static_cast<int64_t>(bitsOf(LayerSet::All)));
        for (int i = 0; i < kLayerCount; ++i) {
            if (!names[i].empty()) {
                info.values.emplace_back(names[i], static_cast<int64_t>(bitsOf(layerBit(i))));
            }
        }
    }
};

Table& table() {
    static Table t;
    return t;
}

const std::string& noName() {
    static const std::string empty;
    return empty;
}

} // namespace

const std::string& LayerNames::nameOf(int layer) {
    return layer >= 0 && layer < kLayerCount ? table().names[layer] : noName();
}

int LayerNames::indexOf(std::string_view name) {
    if (name.empty()) {
        return -1;
    }
    const auto& names = table().names;
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[i] == name) {
            return i;
        }
    }
    return -1;
}

void LayerNames::set(const std::array<std::string, kLayerCount>& names) {
    Table& t = table();
    t.names = {};
    for (int i = 0; i < kLayerCount; ++i) {
        // Looks in the table being filled, which was cleared just above, so a match means a lower
        // layer already took this name.
        if (!names[i].empty() && indexOf(names[i]) < 0) {
            t.names[i] = names[i];
        }
    }
    t.rebuild();
}

void LayerNames::reset() {
    table().reset();
}

LayerSet LayerNames::collidesWith(int layer) {
    return layer >= 0 && layer < kLayerCount ? table().collides[layer] : LayerSet::None;
}

void LayerNames::setCollides(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        return;
    }
    Table& t = table();
    if (collide) {
        t.collides[a] = t.collides[a] | layerBit(b);
        t.collides[b] = t.collides[b] | layerBit(a);
    } else {
        t.collides[a] = t.collides[a] & ~layerBit(b);
        t.collides[b] = t.collides[b] & ~layerBit(a);
    }
    // Counts calls with valid indices, even those that leave the pair as it was.
    ++t.matrixVersion;
}

uint64_t LayerNames::matrixVersion() {
    return table().matrixVersion;
}

const EnumInfo& LayerNames::enumInfo() {
    return table().info;
}

// The pointer only selects this overload by its type and is not read.
const EnumInfo& describeEnum(LayerSet*) {
    return LayerNames::enumInfo();
}

} // namespace engine
