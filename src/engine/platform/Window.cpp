#include "engine/platform/Window.h"

#include <cstdlib>

#include <SDL.h>

#include "engine/core/base/portable/Sanitizers.h"

#if ROLLBOMB_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/base/Log.h"

#if ROLLBOMB_ADDRESS_SANITIZER
namespace {
bool glDriverLoaded = false;
} // namespace

// The leak check at exit stops every thread to scan memory. The software GL driver's worker threads, torn
// down at exit, can crash that scan (seen once in a hundred-odd runs on a busy two-core machine: the test
// passed, the process died in the checker). So a process that has loaded the driver skips the check at
// exit; every process that never opens a GL context keeps it.
extern "C" int __lsan_is_turned_off() {
    return glDriverLoaded ? 1 : 0;
}
#endif

namespace engine {

struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Handles() {
        if (context) {
            SDL_GL_DeleteContext(context);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

bool Window::displayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::unique_ptr<Window> Window::open(const Settings& settings, std::string& error) {
#if ROLLBOMB_ADDRESS_SANITIZER
    // The GL driver keeps what its one-time set-up allocates for the life of the process and unloads
    // itself at exit, so the leak checker would blame it on us, with no stack to suppress it by.
    __lsan::ScopedDisabler driverSetUp;
#endif
    // A mouse stands in for a finger and a finger for nothing else: neither makes events of the other
    // kind, so one press is never seen twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // GL ES through EGL on X11 too, as on phones.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (settings.offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (!displayAvailable()) {
            // Mesa's EGL needs no display server when told so; a value the user set wins.
            setenv("EGL_PLATFORM", "surfaceless", 0);
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
#if ROLLBOMB_ADDRESS_SANITIZER
    glDriverLoaded = true; // from here on the driver may have threads of its own
#endif
    auto handles = std::make_unique<Handles>();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The renderer draws into a picture of its own with its own depth; the window only shows it.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!settings.offscreen) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    handles->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.points.x, settings.points.y, flags);
    if (!handles->window) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    handles->context = SDL_GL_CreateContext(handles->window);
    if (!handles->context) {
        error = std::string("no OpenGL ES 3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(handles->window, handles->context);
    bool vsync = false;
    if (settings.vsync && !settings.offscreen) {
        vsync = SDL_GL_SetSwapInterval(1) == 0;
        if (!vsync) {
            Log::warning(std::string("Window: no vsync (") + SDL_GetError() +
                         "); the loop paces frames itself");
        }
    }
    std::unique_ptr<Window> window(new Window(std::move(handles)));
    window->offscreen_ = settings.offscreen;
    window->vsync_ = vsync;
    const ScreenSpace space = window->screenSpace();
    Log::info(std::string("Window: ") + SDL_GetCurrentVideoDriver() + ", " +
              std::to_string(static_cast<int>(space.windowPoints().x)) + "x" +
              std::to_string(static_cast<int>(space.windowPoints().y)) + " points, " +
              std::to_string(static_cast<int>(space.drawablePixels().x)) + "x" +
              std::to_string(static_cast<int>(space.drawablePixels().y)) + " pixels" +
              (vsync ? ", vsync" : ""));
    return window;
}

Window::Window(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

Window::~Window() = default;

ScreenSpace Window::screenSpace() const {
    int pw = 0;
    int ph = 0;
    SDL_GetWindowSize(handles_->window, &pw, &ph);
    const glm::ivec2 pixels = drawablePixels();
    return {glm::vec2(pw, ph), glm::vec2(pixels)};
}

glm::ivec2 Window::drawablePixels() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(handles_->window, &w, &h);
    return {w, h};
}

void Window::present() {
    SDL_GL_SwapWindow(handles_->window);
}

uint32_t Window::id() const {
    return SDL_GetWindowID(handles_->window);
}

} // namespace engine
