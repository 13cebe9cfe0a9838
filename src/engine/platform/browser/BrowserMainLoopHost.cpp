#include "engine/platform/MainLoopHost.h"

#include <emscripten/emscripten.h>

#include <memory>

namespace engine {

namespace {

struct Frames {
    std::function<bool()> frame;
    std::function<int()> done;
};

void animationFrame(void* arg) {
    auto* frames = static_cast<Frames*>(arg);
    if (frames->frame()) {
        return;
    }
    emscripten_cancel_main_loop();
    frames->done();
    delete frames;
}

} // namespace

int MainLoopHost::run(std::function<bool()> frame, std::function<int()> done) {
    // Frames at the page's animation-frame rate (0); main returns without unwinding (false), so what
    // the frames use lives on.
    emscripten_set_main_loop_arg(animationFrame, new Frames{std::move(frame), std::move(done)}, 0, false);
    return 0;
}

bool MainLoopHost::blocks() {
    return false;
}

void MainLoopHost::waitUntil(Clock::time_point) {}

bool MainLoopHost::mayWaitForEvents() {
    return false;
}

} // namespace engine
