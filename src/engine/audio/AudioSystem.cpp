/*
 * Picks the run's sound device and feeds it. At construction openBackend() tries SDL and falls
 * back to the null backend, so there is a backend to submit to either way. At each render phase
 * onPhase() turns elapsed time into a frame count, has the mixer fill block_ and submits it.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"

namespace engine {

namespace {

// The static is built on first use and outlives single runs, so the driver can be set before a run
// exists.
std::string& configuredDriver() {
    static std::string name;
    return name;
}

// A frame longer than this (a stall, a debugger stop) mixes only this much: the rest is skipped, not
// queued as one huge block.
constexpr double longestMixSeconds = 0.25;

} // namespace

AudioSystem::AudioSystem(Runtime& runtime)
    : runtime_(runtime), backend_(openBackend(runtime.settings().headless)) {
    // Room for the longest mix, 0.25 s or 12000 frames of two floats, so later mixes reuse this
    // memory.
    block_.reserve(static_cast<size_t>(AudioFormat::framesFor(longestMixSeconds) * AudioFormat::channels));
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::of(Runtime& runtime) {
    return runtime.system<AudioSystem>();
}

void AudioSystem::setDriver(std::string driver) {
    configuredDriver() = std::move(driver);
}

const std::string& AudioSystem::driver() {
    return configuredDriver();
}

std::unique_ptr<AudioBackend> AudioSystem::openBackend(bool headless) {
    std::string error;
    if (auto sdl = SdlAudioBackend::open(headless ? "dummy" : configuredDriver(), error)) {
        Log::info("Audio: " + sdl->name() + ", " + std::to_string(AudioFormat::sampleRate) + " Hz, " +
                  std::to_string(AudioFormat::channels) + " channels");
        return sdl;
    }
    Log::warning("Audio: " + error + "; running without sound");
    return std::make_unique<NullAudioBackend>();
}

void AudioSystem::onPhase(FramePhase phase) {
    if (phase != FramePhase::Render) {
        return;
    }
    const double seconds = std::min<double>(runtime_.time().unscaledDeltaTime(), longestMixSeconds);
    // A 1/144 s frame owes 333.33 sample frames: 333 are mixed and the third is carried, so about
    // every third mix gets 334.
    owedFrames_ += seconds * AudioFormat::sampleRate;
    const auto frames = static_cast<int64_t>(std::floor(owedFrames_));
    owedFrames_ -= static_cast<double>(frames);
    mixer_.mix(frames, block_);
    backend_->submit(block_.data(), frames);
}

} // namespace engine
