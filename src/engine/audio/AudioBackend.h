#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Where the mixed sound goes: an SDL device or nowhere. Called on the main thread once a frame.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // "sdl (<driver>)" or "null", for the log and for tests.
    virtual std::string name() const = 0;
    // False when nothing can be heard (the null backend).
    virtual bool audible() const = 0;
    // Takes one block of interleaved AudioFormat frames; never blocks. A backend may drop a block when
    // its device is far behind (a headless run goes faster than real time).
    virtual void submit(const float* samples, int64_t frames) = 0;
    // Frames handed to submit() so far, dropped ones included.
    virtual int64_t submittedFrames() const = 0;
};

} // namespace engine
