#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <vector>

#include "engine/audio/AudioFormat.h"

namespace engine {

namespace {

constexpr int64_t bytesPerFrame = static_cast<int64_t>(sizeof(float)) * AudioFormat::channels;
// More than this much waiting means the game runs ahead of the clock (headless runs do): blocks are
// dropped rather than letting the queue, and the delay before a new sound is heard, grow without end.
constexpr int64_t maximumQueuedFrames = AudioFormat::sampleRate / 5;
// Silence put in front when the queue has run dry (at the start, after a stall), so that the next few
// frames' mixes arrive before the device needs them.
constexpr int64_t leadFrames = 2048;

// Starts SDL's audio with the named driver. The hint is dropped again afterwards so it never leaks into
// a later start that wants SDL's own choice.
bool startAudio(const std::string& driver) {
    if (!driver.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!driver.empty()) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    return started;
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(const std::string& driver, std::string& error) {
    if (!startAudio(driver)) {
        error = std::string("cannot start SDL audio") +
                (driver.empty() ? "" : " with driver '" + driver + "'") + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = AudioFormat::sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioFormat::channels;
    // SDL's dummy device plays nothing and sleeps a buffer's time at a go; closing it waits for that sleep,
    // so headless runs give it a short buffer and exit without a pause.
    want.samples = driver == "dummy" ? 128 : 1024;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts our format to the hardware's, so the mixer has one format only.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = std::string("cannot open a sound device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    const char* current = SDL_GetCurrentAudioDriver();
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(device, current ? current : "unknown"));
}

SdlAudioBackend::~SdlAudioBackend() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int64_t SdlAudioBackend::queuedFrames() const {
    return static_cast<int64_t>(SDL_GetQueuedAudioSize(device_)) / bytesPerFrame;
}

void SdlAudioBackend::submit(const float* samples, int64_t frames) {
    submitted_ += frames;
    if (frames <= 0) {
        return;
    }
    const int64_t queued = queuedFrames();
    if (queued > maximumQueuedFrames) {
        return;
    }
    if (queued == 0) {
        const std::vector<float> silence(static_cast<size_t>(leadFrames * AudioFormat::channels), 0.0f);
        SDL_QueueAudio(device_, silence.data(), static_cast<Uint32>(leadFrames * bytesPerFrame));
    }
    SDL_QueueAudio(device_, samples, static_cast<Uint32>(frames * bytesPerFrame));
}

} // namespace engine
