#pragma once

#include <chrono>
#include <functional>

namespace engine {

// Who calls a window's frames. On the desktop it is a loop of ours that sleeps until the next frame is
// due; in the browser it is the page's animation frames: `run` returns at once, the frames come later,
// and nothing ever sleeps or spins (a blocked page shows nothing). The two builds link one each
// (desktop/ and browser/).
class MainLoopHost {
public:
    using Clock = std::chrono::steady_clock;

    // Calls `frame` until it returns false, then `done`, whose status it returns: on the desktop before
    // returning; in the browser `run` returns 0 at once and the frames and `done` come from the page,
    // so everything they use must outlive the caller (keep it on the heap).
    static int run(std::function<bool()> frame, std::function<int()> done);
    // True when `run` returns only after the last frame (the desktop).
    static bool blocks();
    // Waits until `due` where the host paces frames itself (the desktop); the browser's animation
    // frames keep their own pace, so there it returns at once.
    static void waitUntil(Clock::time_point due);
    // Whether a loop may block waiting for events while nothing is drawn (a minimised window): on the
    // desktop; never in the browser, whose next animation frame comes anyway.
    static bool mayWaitForEvents();
};

} // namespace engine
