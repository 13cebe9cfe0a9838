#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// An animation clip as a model file describes it, kept for the animator: channels that move one node's
// position, rotation or scale over time, in the world's frame (left-handed, metres, seconds).
struct ClipData {
    enum class Path : uint8_t { Position, Rotation, Scale };
    // Linear: positions and scales blend linearly, rotations along the shorter arc. Step: a key holds
    // until the next.
    enum class Interpolation : uint8_t { Linear, Step };

    struct Channel {
        std::string node; // the moved node's name (a joint's, or any other node's)
        Path path = Path::Position;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<float> times;      // seconds, not decreasing, at least one
        std::vector<glm::vec4> values; // one per time: x, y, z (w unused), or a rotation's x, y, z, w
    };

    std::string name;
    float length = 0.0f; // seconds: the last key time of any channel
    std::vector<Channel> channels;
};

} // namespace engine
