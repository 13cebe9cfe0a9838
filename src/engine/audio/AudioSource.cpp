/*
 * Starts, stops and queries this component's voices in the run's mixer, holding only the id of its
 * own clip's voice. Playing goes through mixerForPlaying, which refuses an inactive source, while
 * stopping and queries use existingMixer and do nothing, or report nothing sounding, when the run
 * has no audio yet.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

ENGINE_DEFINE_TYPE(AudioSource)

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.operation("play", &AudioSource::play);
    t.operation("stop", &AudioSource::stop);
    t.property<bool>("isPlaying", &AudioSource::isPlaying, nullptr);
}

AudioMixer* AudioSource::mixerForPlaying(const char* what) {
    if (!isActiveAndEnabled()) {
        Log::warning(std::string("Audio: ") + what + " on the disabled or inactive audio source of '" +
                     sceneObject().name() + "' is ignored");
        return nullptr;
    }
    return &AudioSystem::of(runtime()).mixer();
}

// Stopping never starts the audio of a run that has none yet.
AudioMixer* AudioSource::existingMixer() const {
    AudioSystem* system = runtime().findSystem<AudioSystem>();
    return system ? &system->mixer() : nullptr;
}

void AudioSource::play() {
    AudioMixer* mixer = mixerForPlaying("play");
    if (!mixer) {
        return;
    }
    if (!clip) {
        Log::warning("Audio: the audio source of '" + sceneObject().name() + "' has no clip to play");
        return;
    }
    // Counted only once the source is active and has a clip; refused calls leave the count alone.
    ++playCount_;
    // Must come before ownVoice_ is overwritten, or the old voice would play on with its id lost.
    // On a first play the id is 0, which no voice has.
    mixer->stop(ownVoice_);
    ownVoice_ = mixer->start(*this, *clip, 1.0f, false);
}

void AudioSource::playOneShot(AudioClip* oneShot, float volumeScale) {
    AudioMixer* mixer = mixerForPlaying("playOneShot");
    if (!mixer) {
        return;
    }
    if (!oneShot) {
        Log::warning("Audio: playOneShot without a clip on '" + sceneObject().name() + "'");
        return;
    }
    ++oneShotCount_;
    // The returned id is not kept, so a one-shot cannot be stopped alone, only with the whole
    // source by stop().
    mixer->start(*this, *oneShot, volumeScale, true);
}

void AudioSource::stop() {
    if (AudioMixer* mixer = existingMixer()) {
        mixer->stopAll(*this);
    }
    ownVoice_ = 0;
}

bool AudioSource::isPlaying() const {
    return voiceCount() > 0;
}

int AudioSource::voiceCount() const {
    const AudioMixer* mixer = existingMixer();
    return mixer ? static_cast<int>(mixer->voicesOf(*this).size()) : 0;
}

int64_t AudioSource::playedFrames() const {
    const AudioMixer* mixer = existingMixer();
    // ownVoice_ keeps its id after the clip runs out, so the voice has to be looked up; a nonzero
    // id alone does not mean it sounds.
    const AudioVoice* own = mixer && ownVoice_ ? mixer->find(ownVoice_) : nullptr;
    return own ? own->position : -1;
}

void AudioSource::OnDisable() {
    stop();
}

} // namespace engine
