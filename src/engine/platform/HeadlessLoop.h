#pragma once

#include <cstdint>

namespace engine {

class Runtime;

// The main loop without a window: frames run back to back at a fixed frame time, and the wall clock is a
// manual one that moves with the frames, so a run is the same for the same input on every machine.
// The application gains focus after its first frame, as on a device once the first picture is shown.
// A quit signal (QuitSignals) quits at the next frame, and no frame runs once quit has been sent.
class HeadlessLoop {
public:
    static constexpr double defaultFrameDelta = 1.0 / 60.0;

    explicit HeadlessLoop(Runtime& runtime, double frameDelta = defaultFrameDelta);
    ~HeadlessLoop();
    HeadlessLoop(const HeadlessLoop&) = delete;
    HeadlessLoop& operator=(const HeadlessLoop&) = delete;

    // One frame; false (and nothing run) once quit has been sent, a quit signal's included.
    bool frame();
    // The real time each following frame is stepped by, in seconds (a replay sets each frame's).
    void setFrameDelta(double seconds) { frameDelta_ = seconds; }
    double frameDelta() const { return frameDelta_; }
    // Up to `count` frames, fewer when the run quits.
    void frames(int count);
    // Frames until `seconds` of game time have passed or the run quits; false when game time stands
    // still (time scale 0) for longer than `maxFrames` frames.
    bool runSeconds(double seconds, int64_t maxFrames = 1'000'000);

    // What a real quit sends: focus loss, then quit. Runs once.
    void quit();
    bool quitSent() const { return quitSent_; }

private:
    Runtime& runtime_;
    double frameDelta_;
    bool focusSent_ = false;
    bool quitSent_ = false;
    bool ownsClock_ = false;
};

} // namespace engine
