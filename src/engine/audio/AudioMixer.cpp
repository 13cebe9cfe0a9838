/*
 * Keeps the sounding voices in one vector and adds them into a block of samples. start() appends a
 * voice, which mix() advances from block to block and finally erases; stop() and stopAll() erase
 * it sooner. Because the vector can move and shrink, pointers from find() and voicesOf() hold only
 * until the next start, stop or mix.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSource.h"

namespace engine {

uint64_t AudioMixer::start(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) {
    AudioVoice v;
    v.id = nextId_++;
    v.source = Handle<AudioSource>(&source);
    v.samples = clip.samples();
    v.clip = clip.name();
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioMixer::stop(uint64_t voiceId) {
    // Ids are not reused, so stopping a voice that has already ended matches nothing.
    std::erase_if(voices_, [voiceId](const AudioVoice& v) { return v.id == voiceId; });
}

void AudioMixer::stopAll(const AudioSource& source) {
    std::erase_if(voices_, [&source](const AudioVoice& v) { return v.source.get() == &source; });
}

const AudioVoice* AudioMixer::find(uint64_t voiceId) const {
    for (const AudioVoice& v : voices_) {
        if (v.id == voiceId) {
            return &v;
        }
    }
    return nullptr;
}

std::vector<const AudioVoice*> AudioMixer::voicesOf(const AudioSource& source) const {
    std::vector<const AudioVoice*> out;
    for (const AudioVoice& v : voices_) {
        if (v.source.get() == &source) {
            out.push_back(&v);
        }
    }
    return out;
}

void AudioMixer::mix(int64_t frames, std::vector<float>& out) {
    frames = std::max<int64_t>(frames, 0);
    out.assign(static_cast<size_t>(frames * AudioFormat::channels), 0.0f);
    for (AudioVoice& v : voices_) {
        const AudioSource* source = v.source.get();
        if (!source) {
            continue;
        }
        const float gain = std::clamp(v.volumeScale * source->volume, 0.0f, 1.0f);
        // A voice at frame 800 of 1000 asked for 800 adds 200; the rest of the block gets nothing
        // from it.
        const int64_t count = std::min(frames, v.frameCount() - v.position);
        const float* from = v.samples->data() + v.position * AudioFormat::channels;
        for (int64_t i = 0; i < count * AudioFormat::channels; ++i) {
            out[static_cast<size_t>(i)] += from[i] * gain;
        }
        v.position += std::max<int64_t>(count, 0);
    }
    // Clamped only after summing: 0.8 and 0.7 make 1.5, cut to 1, while 0.8 and -0.7 still cancel.
    for (float& s : out) {
        s = std::clamp(s, -1.0f, 1.0f);
    }
    // Erased after the loop, since erasing inside it would invalidate the iteration.
    std::erase_if(voices_, [](const AudioVoice& v) { return !v.source || v.finished(); });
    mixedFrames_ += frames;
}

} // namespace engine
