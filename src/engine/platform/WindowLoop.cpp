/*
 * Turns SDL events into pointer, key and focus calls, steps the Runtime by the time that passed
 * and presents the window. A frame looks for a quit signal, drains the events, then stops if quit
 * was sent, waits if minimised, or steps, presents and paces. Page callbacks go through the same
 * setFocus and quit as window events, so focusSent_, sentFocused_ and quitSent_ decide what the
 * Runtime is told, whichever path asks first. Delta time is measured from last_, while due_ holds
 * the schedule of a requested frame rate.
 */
#include "engine/platform/WindowLoop.h"

#include <SDL.h>

#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/base/WallClock.h"
#include "engine/core/data/Files.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/MainLoopHost.h"
#include "engine/platform/PageLifecycle.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

void logSafeArea(const std::string& what, glm::vec4 insets) {
    std::string text;
    for (int side = 0; side < 4; ++side) {
        if (side > 0) {
            text += ',';
        }
        text += std::to_string(static_cast<int>(insets[side]));
    }
    Log::info("Window: " + what + " " + text + " (pixels from the left, top, right and bottom edges)");
}

} // namespace

WindowLoop::WindowLoop(Runtime& runtime, Window& window)
    : runtime_(runtime), window_(window), last_(Clock::now()), due_(last_), writes_(Files::writesDone()) {
    applyScreen();
    if (const Input* input = runtime_.findSystem<Input>();
        input && input->safeAreaInsets() != glm::vec4(0.0f)) {
        logSafeArea("safe area insets", input->safeAreaInsets());
    }
    // These callbacks hold this, so the destructor has to stop listening. Each ends with
    // keepWrites because a notification may save, and a hidden page may get no further frame to do
    // it.
    PageLifecycle::listen({[this](bool visible) {
                               setFocus(visible);
                               keepWrites();
                           },
                           [this] {
                               quit();
                               keepWrites();
                           },
                           [this](glm::vec4 insets) { setSafeAreaInsets(insets); }});
}

void WindowLoop::setSafeAreaInsets(glm::vec4 insets) {
    if (Input* input = runtime_.findSystem<Input>()) {
        input->setSafeAreaInsets(insets);
    }
    logSafeArea("the page's safe area insets are now", insets);
}

void WindowLoop::keepWrites() {
    // The count is compared with the one last seen, so a frame that wrote nothing asks the page
    // for nothing.
    if (Files::writesDone() != writes_) {
        writes_ = Files::writesDone();
        PageLifecycle::keepWrites();
    }
}

void WindowLoop::applyScreen() {
    const ScreenSpace space = window_.screenSpace();
    if (Input* input = runtime_.findSystem<Input>()) {
        input->setScreenSpace(space);
    }
    if (Renderer* renderer = runtime_.findSystem<Renderer>()) {
        renderer->setTargetSize(glm::ivec2(space.drawablePixels()));
    }
}

void WindowLoop::setFocus(bool focused) {
    // Before the first frame the state is just recorded; frame passes it on once the initial focus
    // gain has been sent.
    focused_ = focused;
    if (focusSent_ && !quitSent_ && focused_ != sentFocused_) {
        sentFocused_ = focused_;
        runtime_.notifyFocus(focused_);
    }
}

void WindowLoop::quit() {
    if (quitSent_) {
        return;
    }
    // Set before the notifications, so a quit called from inside one returns at once and setFocus
    // sends nothing more.
    quitSent_ = true;
    // Sent even when focus was already lost, as HeadlessLoop does: a quit always follows a focus loss.
    runtime_.notifyFocus(false);
    runtime_.notifyQuit();
    keepWrites();
}

void WindowLoop::handleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        handleEvent(&e);
    }
}

void WindowLoop::handleEvent(const void* event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    // Null while platform input is off, which drops pointer and key events below; window and quit
    // events still work.
    Input* input = platformInput_ ? runtime_.findSystem<Input>() : nullptr;
    const ScreenSpace space = window_.screenSpace();
    {
        switch (e.type) {
        case SDL_QUIT:
            quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                quit();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                setFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                setFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                // A window can also be shown or maximised without having been minimised; the
                // clocks are left alone then.
                if (minimised_) {
                    minimised_ = false;
                    // The time spent minimised is not a frame's delta.
                    last_ = Clock::now();
                    due_ = last_;
                }
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                applyScreen();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The first of mouse and finger to press owns the pointer until its release, so Input
            // never gets two presses at once.
            if (input && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
                finger_ < 0) {
                mouseHeld_ = true;
                input->pointerDown(
                    space.pointsToPixels({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            }
            break;
        case SDL_MOUSEMOTION:
            if (input && e.motion.which != SDL_TOUCH_MOUSEID && finger_ < 0) {
                input->pointerMove(
                    space.pointsToPixels({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // Only a press that reached Input is released, so a button pressed while a finger held
            // the pointer ends nothing.
            if (input && e.button.button == SDL_BUTTON_LEFT && mouseHeld_) {
                mouseHeld_ = false;
                input->pointerUp();
            }
            break;
        case SDL_FINGERDOWN:
            if (input && finger_ < 0 && !mouseHeld_) {
                finger_ = e.tfinger.fingerId;
                input->pointerDown(space.touchToPixels({e.tfinger.x, e.tfinger.y}));
            }
            break;
        case SDL_FINGERMOTION:
            // With finger 5 as the pointer, a second finger 7 was never taken, so its moves and
            // its release are ignored here and below.
            if (input && e.tfinger.fingerId == finger_) {
                input->pointerMove(space.touchToPixels({e.tfinger.x, e.tfinger.y}));
            }
            break;
        case SDL_FINGERUP:
            if (input && e.tfinger.fingerId == finger_) {
                finger_ = -1;
                input->pointerUp();
            }
            break;
        case SDL_KEYDOWN:
            if (input && e.key.repeat == 0) {
                input->keyDown(SDL_GetKeyName(e.key.keysym.sym));
            }
            break;
        case SDL_KEYUP:
            if (input) {
                input->keyUp(SDL_GetKeyName(e.key.keysym.sym));
            }
            break;
        default:
            break;
        }
    }
}

void WindowLoop::pace() {
    const int target = runtime_.time().targetFrameRate();
    if (target <= 0) {
        return; // the display's pace (vsync), or as fast as frames come
    }
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
    // At a target of 50 the period is 20 ms. With due_ at 100 ms, a frame done at 115 waits until
    // 120; one done at 130 sets due_ to 130 and does not wait.
    const auto now = Clock::now();
    // A frame that ran late starts a new schedule instead of rushing the next ones to catch up.
    due_ = due_ + period < now ? now : due_ + period;
    MainLoopHost::waitUntil(due_);
}

bool WindowLoop::frame() {
    if (QuitSignals::received() != 0) {
        quit(); // as a closed window does
    }
    handleEvents();
    // Checked after both the signal and the events, since either may have sent quit.
    if (quitSent_) {
        return false;
    }
    if (minimised_) {
        // Sleeps until something happens (at most a tenth of a second), never spins; in the browser the
        // next animation frame looks again.
        SDL_Event e;
        // Takes one event; others that are waiting are handled by the next frame's handleEvents.
        if (MainLoopHost::mayWaitForEvents() && SDL_WaitEventTimeout(&e, 100)) {
            handleEvent(&e);
        }
        return !quitSent_;
    }
    const auto now = Clock::now();
    // Measured from frame start to frame start, so it includes the previous frame's present and
    // pacing wait.
    const double delta = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    // A set delta wins. Otherwise the first frame takes the configured delta, because last_ then
    // dates from the constructor or a restore and not from a frame.
    const double step = frameDelta_ ? *frameDelta_ : frames_ == 0 ? runtime_.settings().frameDelta : delta;
    runtime_.step(step);
    if (frameClock_) {
        WallClock::advanceSeconds(step);
    }
    ++frames_;
    window_.present();
    if (!focusSent_) {
        focusSent_ = true;
        sentFocused_ = true;
        runtime_.notifyFocus(true);
        // If the window lost focus before the first frame, the game gets the gain and then the
        // loss, so its last word matches the window.
        if (!focused_) {
            setFocus(false);
        }
    }
    keepWrites();
    pace();
    return true;
}

WindowLoop::~WindowLoop() {
    PageLifecycle::stopListening();
    if (frameClock_) {
        WallClock::useSystem();
    }
}

void WindowLoop::useFrameClock() {
    // A second call must not restart the manual clock, which may have moved on with the frames
    // since.
    if (!frameClock_) {
        frameClock_ = true;
        WallClock::useManual(WallClock::utcTicks());
    }
}

void WindowLoop::run(int64_t maxFrames) {
    // The limit is on the loop's total: after 4 frames, a maxFrames of 10 runs 6 more. Minimised
    // passes do not raise frames_, so they do not use it up.
    while (!quitSent_ && (maxFrames <= 0 || frames_ < maxFrames)) {
        frame();
    }
}

} // namespace engine
