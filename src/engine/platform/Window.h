#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/ScreenSpace.h"

namespace engine {

// The program's window and its OpenGL ES 3 context (SDL over EGL), current on the thread that opened it.
// An offscreen window has no display at all (SDL's offscreen driver, Mesa's surfaceless EGL): headless
// runs that take pictures draw into one. Sizes are window points; the drawable may have more pixels on
// a high-DPI screen.
class Window {
public:
    struct Settings {
        glm::ivec2 points{540, 960}; // portrait, like a phone
        std::string title = "Rollbomb";
        bool offscreen = false;
        bool vsync = true;
    };

    // Null and `error` set when the window or its context cannot be made.
    static std::unique_ptr<Window> open(const Settings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // A display to open a window on: DISPLAY or WAYLAND_DISPLAY is set.
    static bool displayAvailable();

    bool offscreen() const { return offscreen_; }
    bool vsync() const { return vsync_; }
    // Window points and drawable pixels, read now (they change when the window is resized).
    ScreenSpace screenSpace() const;
    glm::ivec2 drawablePixels() const;
    // Shows the frame drawn; with vsync on it waits for the display.
    void present();
    // The SDL window's id, to match window events to it.
    uint32_t id() const;

private:
    struct Handles;
    explicit Window(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
    bool offscreen_ = false;
    bool vsync_ = false;
};

} // namespace engine
