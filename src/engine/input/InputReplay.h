#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/input/InputRecording.h"

namespace engine {

class Input;

// Plays a recording back: before each frame, the events recorded for it go into Input's queue (so they
// take effect at that frame's input phase, as they did) and the frame's recorded time step is handed to
// the loop.
class InputReplay {
public:
    explicit InputReplay(InputRecording recording) : recording_(std::move(recording)) {}

    // Queues every event up to `frame` not queued yet; the time step to run `frame` with (`fallback`
    // ahead of the first recorded step).
    double prepareFrame(Input& input, int64_t frame, double fallback);
    // Whether every recorded event has been queued.
    bool allQueued() const { return next_ >= recording_.events.size(); }
    const InputRecording& recording() const { return recording_; }

private:
    InputRecording recording_;
    size_t next_ = 0;
};

} // namespace engine
