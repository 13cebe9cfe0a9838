#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/loop/FrameSystem.h"

namespace engine {

class Runtime;

// The sound of one run: its voices and the device they are heard on. Headless runs use SDL's dummy
// driver; when no device can be had the run goes on with the null backend (logged once), which still
// mixes, so the game behaves the same with and without sound.
// At the render phase of every frame the frame's real duration is mixed and queued: sound follows the
// clock, not the time scale (a paused game still clicks).
class AudioSystem : public FrameSystem {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    static AudioSystem& of(Runtime& runtime);

    // The SDL driver a run with a window asks for; empty (the default) lets SDL choose. Headless runs
    // always use "dummy". Read when a run's audio starts.
    static void setDriver(std::string driver);
    static const std::string& driver();

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    const AudioBackend& backend() const { return *backend_; }

    FramePhases phases() const override { return {FramePhase::Render}; }
    void onPhase(FramePhase phase) override;

private:
    static std::unique_ptr<AudioBackend> openBackend(bool headless);

    Runtime& runtime_;
    std::unique_ptr<AudioBackend> backend_;
    AudioMixer mixer_;
    double owedFrames_ = 0.0; // the fraction of a frame each mix leaves over, so no time is lost
    std::vector<float> block_;
};

} // namespace engine
