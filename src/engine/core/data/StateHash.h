#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Runtime;

// A fingerprint of the running game, FNV-1a over 64 bits. In load order, every loaded scene (then the
// kept-alive one) and, in hierarchy order, every live object in it: its name, tag, layer, active flag,
// world position, rotation and scale (the exact float bits), then every live component's type, enabled
// flag and every member of its field table that has a getter (read-only properties included: a body's
// velocities are among them). After the scenes, every loaded data asset that is part of the game's state
// (DataAsset::partOfGameState), in name order, with its field table: the models the game changes while
// it runs (money, level, inventory) are data assets.
// Nothing in it depends on addresses or instance ids: a reference to a scene object is hashed by the
// object's scene and path, one to a component by its object's path and its type, one to a data asset by
// the asset's name. Two headless runs of one build with the same seed and input give the same value.
class StateHash {
public:
    static uint64_t of(const Runtime& runtime);
    // The same walk, one entry per object (its own name, pose and components, not its children) and per
    // data asset, in the same order: where two runs that should agree part ways, the first differing
    // line of the two lists names the object.
    struct Part {
        std::string name; // "Scene:Root/Child" or "asset GameModel"
        uint64_t hash = 0;
    };
    static std::vector<Part> parts(const Runtime& runtime);
    // 16 lowercase hex digits.
    static std::string hex(uint64_t hash);
};

} // namespace engine
