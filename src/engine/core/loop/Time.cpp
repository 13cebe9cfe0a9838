#include "engine/core/loop/Time.h"

#include <algorithm>

namespace engine {

void Time::beginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    ++frameCount_;
    stepsRun_ = 0;
    droppedThisFrame_ = 0;
    unscaledDelta_ = realDelta;
    unscaledTime_ += realDelta;
    delta_ = std::min(realDelta * scale_, maximumDelta);
    time_ += delta_;
}

float Time::fixedStepInterpolation() const {
    // Clamped: the step tolerance below can leave time a hair short of the fixed clock, and before the
    // frame's fixed steps have run it may be more than a step ahead.
    return static_cast<float>(std::clamp((time_ - fixedTime_) / fixedDelta, 0.0, 1.0));
}

bool Time::nextFixedStep() {
    // A tiny tolerance keeps 0.02 s frames from skipping a step to rounding.
    auto due = [this] { return fixedTime_ + fixedDelta <= time_ + 1e-9; };
    if (!due()) {
        return false;
    }
    if (stepsRun_ < maxFixedStepsPerFrame) {
        fixedTime_ += fixedDelta;
        ++stepsRun_;
        return true;
    }
    // At most maximumDelta of game time is due, so this ends after a few steps.
    while (due()) {
        fixedTime_ += fixedDelta;
        ++droppedThisFrame_;
        ++droppedTotal_;
    }
    return false;
}

} // namespace engine
