/*
 * Drives the program as a plain loop on the calling thread: run returns the result of done once
 * frame returns false.
 */
#include "engine/platform/MainLoopHost.h"

#include <thread>

namespace engine {

int MainLoopHost::run(std::function<bool()> frame, std::function<int()> done) {
    while (frame()) {
    }
    return done();
}

bool MainLoopHost::blocks() {
    return true;
}

void MainLoopHost::waitUntil(Clock::time_point due) {
    std::this_thread::sleep_until(due);
}

bool MainLoopHost::mayWaitForEvents() {
    return true;
}

} // namespace engine
