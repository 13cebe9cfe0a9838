#pragma once

#include <cstdint>

#include "engine/core/objects/Component.h"

namespace engine {

class AudioClip;
class AudioMixer;

// Plays sounds from its object: its own clip (one voice, restarted by every play()) and any number of
// one-shots layered over it. Voices stop when the source is disabled, deactivated or destroyed.
class AudioSource : public Component {
    ENGINE_TYPE(AudioSource, Component)

public:
    AudioClip* clip = nullptr; // what play() plays
    float volume = 1.0f;       // 0..1 (values outside are clamped when mixed); applies to sounding voices too

    // Starts `clip` from its first frame; a play during a play restarts it. One-shots go on.
    void play();
    // Plays `oneShot` once over whatever is sounding, at `volumeScale` times the source's volume.
    void playOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
    // Stops the own clip and every one-shot.
    void stop();

    // True while any voice of this source sounds.
    bool isPlaying() const;
    // Voices sounding now (the own clip counts one).
    int voiceCount() const;
    // Frames of the own clip mixed since its last start; -1 when it is not sounding.
    int64_t playedFrames() const;
    // Starts since the source was made, sounding or not (an empty clip still counts).
    int playCount() const { return playCount_; }
    int oneShotCount() const { return oneShotCount_; }

    void OnDisable() override;

private:
    static void describe(TypeBuilder<AudioSource>& t);
    // Null (logged) when this source cannot play now.
    AudioMixer* mixerForPlaying(const char* what);
    AudioMixer* existingMixer() const;

    uint64_t ownVoice_ = 0;
    int playCount_ = 0;
    int oneShotCount_ = 0;
};

} // namespace engine
