/*
 * Steps the Runtime by a fixed delta and then moves a manual wall clock by the same amount. A quit
 * signal is looked at before the step, so the frame that finds one sends the notifications and
 * steps nothing. Both frames and runSeconds go through frame and stop when it returns false.
 */
#include "engine/platform/HeadlessLoop.h"

#include "engine/core/base/WallClock.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/platform/QuitSignals.h"

namespace engine {

HeadlessLoop::HeadlessLoop(Runtime& runtime, double frameDelta) : runtime_(runtime), frameDelta_(frameDelta) {
    // Tests may already drive a manual clock; then it stays theirs.
    if (!WallClock::isManual()) {
        WallClock::useManual(WallClock::utcTicks());
        ownsClock_ = true;
    }
}

HeadlessLoop::~HeadlessLoop() {
    if (ownsClock_) {
        WallClock::useSystem();
    }
}

bool HeadlessLoop::frame() {
    if (QuitSignals::received() != 0) {
        quit();
    }
    if (quitSent_) {
        return false;
    }
    runtime_.step(frameDelta_);
    WallClock::advanceSeconds(frameDelta_);
    if (!focusSent_) {
        focusSent_ = true;
        runtime_.notifyFocus(true);
    }
    return true;
}

void HeadlessLoop::frames(int count) {
    for (int i = 0; i < count; ++i) {
        if (!frame()) {
            return;
        }
    }
}

bool HeadlessLoop::runSeconds(double seconds, int64_t maxFrames) {
    const double end = runtime_.time().timeAsDouble() + seconds;
    int64_t still = 0;
    // Sixty steps of 1/60 can add up to a hair under 1.0; the tolerance keeps that from costing a
    // 61st frame.
    while (runtime_.time().timeAsDouble() < end - 1e-9) {
        const double before = runtime_.time().timeAsDouble();
        if (!frame()) {
            return true;
        }
        // Counts frames in a row without progress: with maxFrames 2, the third such frame gives
        // up.
        still = runtime_.time().timeAsDouble() > before ? 0 : still + 1;
        if (still > maxFrames) {
            return false;
        }
    }
    return true;
}

void HeadlessLoop::quit() {
    if (quitSent_) {
        return;
    }
    quitSent_ = true;
    runtime_.notifyFocus(false);
    runtime_.notifyQuit();
}

} // namespace engine
