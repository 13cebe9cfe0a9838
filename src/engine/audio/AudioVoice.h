#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/core/objects/Handle.h"

namespace engine {

class AudioSource;

// One clip sounding on one source. The source's own clip and every one-shot are separate voices.
struct AudioVoice {
    uint64_t id = 0;
    Handle<AudioSource> source; // the voice ends when its source is gone
    AudioClip::Samples samples;
    std::string clip;         // the clip's name, for diagnostics and tests
    int64_t position = 0;     // frames already mixed
    float volumeScale = 1.0f; // on top of the source's volume
    bool oneShot = false;

    int64_t frameCount() const {
        return samples ? static_cast<int64_t>(samples->size() / AudioFormat::channels) : 0;
    }
    bool finished() const { return position >= frameCount(); }
};

} // namespace engine
