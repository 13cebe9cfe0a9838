#pragma once

#include <cstdint>

namespace engine {

class Runtime;

// A fingerprint of the loaded scenes: every live object's name, tag, layer, active flag and local pose,
// and every component's type, enabled flag and field values (through the field tables), in hierarchy
// order. Two headless runs of one build with the same seed and input give the same value: nothing in it
// depends on addresses or instance ids (a reference is hashed by its target's name).
class StateHash {
public:
    static uint64_t of(const Runtime& runtime);
};

} // namespace engine
