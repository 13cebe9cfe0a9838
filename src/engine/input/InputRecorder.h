#pragma once

#include "engine/input/InputObserver.h"
#include "engine/input/InputRecording.h"

namespace engine {

class Runtime;

// Records the input of a run as it takes effect, platform and injected events alike, with every frame's
// time step where it changes. Observes the runtime's Input from construction until destruction.
class InputRecorder : public InputObserver {
public:
    // `start` holds the header (seed, level, screen, clock); its frames and events are replaced.
    InputRecorder(Runtime& runtime, InputRecording start);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // What was recorded so far, lasting until the runtime's current frame.
    InputRecording recording() const;

    void onInputFrame() override;
    void onInputEvent(const InputEvent& event) override;

private:
    Runtime& runtime_;
    InputRecording recording_;
    bool warnedUnrecordable_ = false;
};

} // namespace engine
