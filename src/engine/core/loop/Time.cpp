#include "engine/core/loop/Time.h"

#include <algorithm>

namespace engine {

void Time::beginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    ++frameCount_;
    unscaledDelta_ = realDelta;
    unscaledTime_ += realDelta;
    delta_ = std::min(realDelta * scale_, maximumDelta);
    time_ += delta_;
}

bool Time::nextFixedStep() {
    // A tiny tolerance keeps 0.02 s frames from skipping a step to rounding.
    if (fixedTime_ + fixedDelta <= time_ + 1e-9) {
        fixedTime_ += fixedDelta;
        return true;
    }
    return false;
}

} // namespace engine
