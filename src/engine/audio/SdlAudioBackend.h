#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// An SDL audio device fed through SDL's queue: the main thread queues each frame's mix and SDL's own
// thread plays it, touching nothing but the queue.
class SdlAudioBackend : public AudioBackend {
public:
    // Starts SDL's audio (with `driver`, or SDL's own choice when empty) and opens the default device in
    // AudioFormat. Null with `error` set when either fails; nothing is left open then.
    static std::unique_ptr<SdlAudioBackend> open(const std::string& driver, std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string name() const override { return "sdl (" + driver_ + ")"; }
    bool audible() const override { return true; }
    void submit(const float* samples, int64_t frames) override;
    int64_t submittedFrames() const override { return submitted_; }

    // Frames waiting in the device queue.
    int64_t queuedFrames() const;

private:
    SdlAudioBackend(uint32_t device, std::string driver) : device_(device), driver_(std::move(driver)) {}

    uint32_t device_;
    std::string driver_;
    int64_t submitted_ = 0;
};

} // namespace engine
