#pragma once

#include <cstdint>

namespace engine {

// Game time of the running frame. Scaled values follow the time scale; unscaled ones do not.
// All values are in seconds.
class Time {
public:
    static constexpr double fixedDelta = 0.02;
    // Longest scaled step one frame may advance (a stalled frame does not run hundreds of physics steps).
    static constexpr double maximumDelta = 1.0 / 3.0;
    // The most fixed steps one frame runs. A slow frame that is due more runs these and drops the rest
    // from the fixed clock, so they do not pile up and make the next frames slow in turn.
    static constexpr int maxFixedStepsPerFrame = 8;

    float deltaTime() const { return static_cast<float>(delta_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    // The real duration the running frame was stepped by, exactly as given (never negative).
    double unscaledDeltaAsDouble() const { return unscaledDelta_; }
    float fixedDeltaTime() const { return static_cast<float>(fixedDelta); }
    // Scaled game time since the start.
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    // Game time at the last fixed step (a dropped step counts: the fixed clock moves past it).
    double fixedTime() const { return fixedTime_; }
    // The fixed steps the running frame was due in all (run and dropped), and those it dropped.
    int fixedStepsDueThisFrame() const { return stepsRun_ + droppedThisFrame_; }
    int fixedStepsDroppedThisFrame() const { return droppedThisFrame_; }
    // Every fixed step dropped since the start.
    int64_t fixedStepsDropped() const { return droppedTotal_; }
    // How far the frame's game time has gone from the last fixed step towards the next one, 0..1: a
    // layer that draws bodies moved only by fixed steps blends their last two poses by it. Meaningful
    // once the frame's fixed steps have run: in OnUpdate, OnLateUpdate and rendering.
    float fixedStepInterpolation() const;
    int64_t frameCount() const { return frameCount_; }

    float timeScale() const { return scale_; }
    void setTimeScale(float scale) { scale_ = scale < 0.0f ? 0.0f : scale; }

    // The frame rate the game asks the main loop for, in frames per second; 0 (also for any value
    // below 1) leaves the pace to the display. Only the platform's loop reads it: step() does not.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int framesPerSecond) {
        targetFrameRate_ = framesPerSecond < 1 ? 0 : framesPerSecond;
    }

    // Advances to the next frame by a real (unscaled) duration.
    void beginFrame(double realDelta);
    // True when another fixed step is due and the frame has not run maxFixedStepsPerFrame yet; advances
    // the fixed clock by one step. Past the limit it drops every step still due (the fixed clock moves
    // past them; game time is unchanged) and returns false.
    bool nextFixedStep();

private:
    double delta_ = 0.0;
    double unscaledDelta_ = 0.0;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    int64_t frameCount_ = 0;
    int stepsRun_ = 0;
    int droppedThisFrame_ = 0;
    int64_t droppedTotal_ = 0;
    float scale_ = 1.0f;
    int targetFrameRate_ = 0;
};

} // namespace engine
