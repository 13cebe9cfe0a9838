/*
 * Keeps a log of the input that takes effect, with each entry stamped with the runtime's frame
 * count. Input calls onInputFrame first in its phase, which notes the time step, and then
 * onInputEvent for each event, which stores it if the text format can hold it. The recorder
 * registers itself on construction and clears Input's observer on destruction.
 */
#include "engine/input/InputRecorder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// What the recording's text can hold and read back.
bool recordable(const InputEvent& e) {
    if (e.kind == InputEventKind::KeyDown || e.kind == InputEventKind::KeyUp) {
        // A key name ends its line in the text, so a line break inside it would split the entry.
        return !e.key.empty() && e.key.front() != ' ' && e.key.back() != ' ' &&
               std::none_of(e.key.begin(), e.key.end(), [](char c) {
                   // Without the cast, bytes of UTF-8 names above 0x7f could be negative and count
                   // as control characters.
                   const auto u = static_cast<unsigned char>(c);
                   return u < 0x20 || u == 0x7f;
               });
    }
    return std::isfinite(e.position.x) && std::isfinite(e.position.y);
}

} // namespace

InputRecorder::InputRecorder(Runtime& runtime, InputRecording start)
    : runtime_(runtime), recording_(std::move(start)) {
    recording_.steps.clear();
    recording_.events.clear();
    recording_.frames = 0;
    Input::of(runtime_).setObserver(this);
}

InputRecorder::~InputRecorder() {
    // The runtime must outlive the recorder, as it is still asked for Input here.
    if (Input* input = runtime_.findSystem<Input>()) {
        input->setObserver(nullptr);
    }
}

InputRecording InputRecorder::recording() const {
    InputRecording out = recording_;
    // Only the returned copy gets the length; recording_.frames stays 0.
    out.frames = runtime_.time().frameCount();
    return out;
}

void InputRecorder::onInputFrame() {
    const double seconds = runtime_.time().unscaledDeltaAsDouble();
    // Steps of 0.016, 0.016 and 0.033 on frames 1, 2 and 3 store entries for frames 1 and 3 only.
    // The comparison is exact so that no difference is lost.
    if (recording_.steps.empty() || recording_.steps.back().seconds != seconds) {
        recording_.steps.push_back({runtime_.time().frameCount(), seconds});
    }
}

void InputRecorder::onInputEvent(const InputEvent& event) {
    if (!recordable(event)) {
        // Only a broken platform layer or script makes such an event; the run is then no longer exact.
        if (!warnedUnrecordable_) {
            warnedUnrecordable_ = true;
            Log::warning("Input: an event that a recording cannot hold (a key name with control "
                         "characters, or a position that is not finite) was left out of the recording");
        }
        return;
    }
    recording_.events.push_back({runtime_.time().frameCount(), event});
}

} // namespace engine
