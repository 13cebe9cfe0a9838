#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include <glm/vec4.hpp>

namespace engine {

class Runtime;
class Window;

// The main loop with a window: platform events become input and application notifications, frames run
// at real time and are shown when drawn.
// - The mouse and the first finger are the pointer (Input), one at a time; keys go to Input by name
//   (none of them while a replay plays: setPlatformInput).
// - The application gains focus after its first frame, as headless; focus changes of the window follow,
//   each sent once. Closing the window, or a quit signal (QuitSignals), sends focus loss, then quit, once.
// - The pace is the display's (vsync) unless the game asks for a frame rate (Time::targetFrameRate()):
//   then the loop sleeps until the next frame is due, never spins.
// - While the window is minimised nothing is stepped or drawn: the loop waits for events.
class WindowLoop {
public:
    WindowLoop(Runtime& runtime, Window& window);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Handles the waiting events, then steps, draws and shows a frame (unless minimised) and waits
    // until the next one is due. False once quit has been sent.
    bool frame();
    // Frames until the window is closed, or until `maxFrames` frames have run when it is above 0.
    void run(int64_t maxFrames = 0);
    // Focus loss, then quit; runs once.
    void quit();
    bool quitSent() const { return quitSent_; }
    bool minimised() const { return minimised_; }
    // Whether the window's mouse, touch and key events reach Input (they do unless a replay plays).
    void setPlatformInput(bool on) { platformInput_ = on; }
    // Steps the following frames by this real time in seconds instead of the time that passed (a replay
    // sets each frame's); none: the time that passed.
    void setFrameDelta(std::optional<double> seconds) { frameDelta_ = seconds; }
    int64_t framesRun() const { return frames_; }
    // From now on the calendar clock (WallClock) starts at the present and moves only with the frames'
    // steps, as a headless run's does, so that a recorded run's calendar replays exactly (interstitial
    // intervals and analytics times read it). Until the loop is destroyed.
    void useFrameClock();

private:
    using Clock = std::chrono::steady_clock;
    void handleEvents();
    // One SDL_Event (kept out of this header).
    void handleEvent(const void* event);
    void applyScreen();
    void setFocus(bool focused);
    // The page's notch moved (a phone turned): Input keeps the new insets, which the UI's safe areas
    // take at their next frame.
    void setSafeAreaInsets(glm::vec4 insets);
    void pace();
    // Saves written since the last look are made to last (the browser's storage).
    void keepWrites();

    Runtime& runtime_;
    Window& window_;
    Clock::time_point last_;
    Clock::time_point due_;
    int64_t frames_ = 0;
    int64_t finger_ = -1; // the finger that is the pointer; -1 when none
    bool mouseHeld_ = false;
    bool focused_ = true;     // what the window says
    bool focusSent_ = false;  // the first frame's focus has been sent
    bool sentFocused_ = true; // the last focus sent
    bool minimised_ = false;
    bool quitSent_ = false;
    bool platformInput_ = true;
    std::optional<double> frameDelta_;
    bool frameClock_ = false;
    uint64_t writes_ = 0; // Files::writesDone() when last made to last
};

} // namespace engine
