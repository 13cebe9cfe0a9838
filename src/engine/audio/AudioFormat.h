#pragma once

#include <cstdint>

namespace engine {

// The one sample format inside the engine: every clip is converted to it when it is decoded, the mixer
// works in it and the device is opened with it (SDL converts to whatever the hardware wants).
// Samples are 32-bit floats in [-1, 1], interleaved left/right; a frame is one sample per channel.
struct AudioFormat {
    static constexpr int sampleRate = 48000; // frames per second
    static constexpr int channels = 2;

    static constexpr int64_t framesFor(double seconds) {
        return static_cast<int64_t>(seconds * sampleRate + 0.5);
    }
};

} // namespace engine
