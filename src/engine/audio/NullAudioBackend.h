#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

// No device: the mix is counted and thrown away, so voices, positions and play counts behave exactly as
// with sound.
class NullAudioBackend : public AudioBackend {
public:
    std::string name() const override { return "null"; }
    bool audible() const override { return false; }
    void submit(const float* samples, int64_t frames) override;
    int64_t submittedFrames() const override { return submitted_; }

private:
    int64_t submitted_ = 0;
};

} // namespace engine
