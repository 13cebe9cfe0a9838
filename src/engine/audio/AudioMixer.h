#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioVoice.h"

namespace engine {

class AudioClip;
class AudioSource;

// The voices of one run and the sum of them. Runs on the main thread only: the frame's mix is made here
// and handed to the device as a finished block, so no game state is read from the audio thread.
class AudioMixer {
public:
    // A new voice of `clip` on `source`, from the clip's first frame. Returns its id (never 0).
    uint64_t start(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot);
    void stop(uint64_t voiceId);
    void stopAll(const AudioSource& source);

    // Sums `frames` frames of every voice into `out` (resized to frames × channels, clipped to [-1, 1])
    // and advances them; voices that reached their end, or whose source is gone, are dropped. A voice's
    // gain is its volume scale times its source's volume, read now, so volume changes apply at once.
    void mix(int64_t frames, std::vector<float>& out);

    const std::vector<AudioVoice>& voices() const { return voices_; }
    const AudioVoice* find(uint64_t voiceId) const;
    // Voices of one source, in start order.
    std::vector<const AudioVoice*> voicesOf(const AudioSource& source) const;
    // Frames mixed since the mixer was made.
    int64_t mixedFrames() const { return mixedFrames_; }

private:
    std::vector<AudioVoice> voices_;
    uint64_t nextId_ = 1;
    int64_t mixedFrames_ = 0;
};

} // namespace engine
