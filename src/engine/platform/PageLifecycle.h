#pragma once

#include <functional>

#include <glm/vec4.hpp>

namespace engine {

// What a web page's life tells the game between frames: hidden and shown again (a phone's app
// switcher, another tab), and left (closed, reloaded, navigated away), which come while no frame runs
// and must be answered at once; and the notch's new insets when the phone turns. The desktop build has
// no page: nothing ever comes, and what is written is on disk already.
class PageLifecycle {
public:
    struct Listener {
        std::function<void(bool visible)> visibility;
        std::function<void()> leaving;
        // Insets in pixels from the left, top, right and bottom edges, as --safe-area gives them at boot.
        std::function<void(glm::vec4 insets)> safeArea;
    };
    // One listener at a time; a second replaces the first.
    static void listen(Listener listener);
    static void stopListening();
    // Makes what was written to the persistent data folder last: the browser copies it into its
    // storage, in the background.
    static void keepWrites();
};

} // namespace engine
