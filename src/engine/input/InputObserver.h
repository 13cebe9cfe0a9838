#pragma once

#include "engine/input/InputEvent.h"

namespace engine {

// Sees the input of every frame at Input's phase: first the frame itself, then each queued event as it
// takes effect, platform and injected ones alike, in queue order. Called inside the frame; an observer
// must not queue input from these calls.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void onInputFrame() {}
    virtual void onInputEvent(const InputEvent& event) = 0;
};

} // namespace engine
