#pragma once

#include <functional>

namespace engine {

// What a web page's life tells the game between frames: hidden and shown again (a phone's app
// switcher, another tab), and left (closed, reloaded, navigated away), which come while no frame runs
// and must be answered at once. The desktop build has no page: nothing ever comes, and what is written
// is on disk already.
class PageLifecycle {
public:
    struct Listener {
        std::function<void(bool visible)> visibility;
        std::function<void()> leaving;
    };
    // One listener at a time; a second replaces the first.
    static void listen(Listener listener);
    static void stopListening();
    // Makes what was written to the persistent data folder last: the browser copies it into its
    // storage, in the background.
    static void keepWrites();
};

} // namespace engine
