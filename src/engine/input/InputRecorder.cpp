/*
 * Builds an InputRecording from what Input reports while a run goes on. Input announces the frame
 * and then its events, and both callbacks stamp what they store with the runtime's frame count, so
 * steps and events pile up in frame order without sorting. The run's length is filled in on a copy
 * when a recording is asked for, so one can be taken mid-run.
 */
#include "engine/input/InputRecorder.h"

#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/input/Input.h"

namespace engine {

InputRecorder::InputRecorder(Runtime& runtime, InputRecording start)
    : runtime_(runtime), recording_(std::move(start)) {
    recording_.steps.clear();
    recording_.events.clear();
    recording_.frames = 0;
    Input::of(runtime_).setObserver(this);
}

InputRecorder::~InputRecorder() {
    // The runtime may have no Input at this point, in which case there is no pointer to this
    // object left to clear.
    if (Input* input = runtime_.findSystem<Input>()) {
        input->setObserver(nullptr);
    }
}

InputRecording InputRecorder::recording() const {
    InputRecording out = recording_;
    out.frames = runtime_.time().frameCount();
    return out;
}

void InputRecorder::onInputFrame() {
    double seconds = runtime_.time().unscaledDeltaAsDouble();
    if (!InputRecording::holdsStep(seconds)) {
        // A window frame that long is a stopped or suspended program; the run is then no longer exact.
        Log::warning("Input: frame " + std::to_string(runtime_.time().frameCount()) + " took " +
                     std::to_string(seconds) + " s, longer than a recording holds; recorded as " +
                     std::to_string(InputRecording::maxStep) + " s");
        seconds = InputRecording::maxStep;
    }
    // A step is stored when it differs from the last one stored: frames of 0.016, 0.016 and 0.02 s
    // give entries for frames 1 and 3. The comparison is exact, as replay needs the same bits.
    if (recording_.steps.empty() || recording_.steps.back().seconds != seconds) {
        recording_.steps.push_back({runtime_.time().frameCount(), seconds});
    }
}

void InputRecorder::onInputEvent(const InputEvent& event) {
    if (!InputRecording::holds(event)) {
        // Only a broken platform layer or script makes such an event; the run is then no longer exact.
        if (!warnedUnrecordable_) {
            warnedUnrecordable_ = true;
            Log::warning("Input: an event that a recording cannot hold (a key name that is too long or has "
                         "control characters, or a position that is not finite or too far out) was left out "
                         "of the recording");
        }
        return;
    }
    recording_.events.push_back({runtime_.time().frameCount(), event});
}

} // namespace engine
