#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/input/InputEvent.h"

namespace engine {

// The input of one run, with what else a run needs to go the same way again: the seed, the level, the
// screen, the wall clock at the start and the time step of every frame. Frames are the runtime's frame
// numbers (the first frame is 1); an event is listed at the frame whose input phase it takes effect in.
// Written as text (see docs/replay.md); RecordingReader reads it back.
struct InputRecording {
    static constexpr int formatVersion = 1;
    static constexpr const char* header = "rollbomb-input";

    // What the text form holds. RecordingReader refuses anything else, and whoever makes events or steps
    // for a recording asks here first (the recorder, scripts), so that a recording always reads back.
    static constexpr float maxCoordinate = 1'000'000.0f; // pointer pixels, either sign
    static constexpr double maxStep = 10.0;              // seconds one frame is stepped by
    static constexpr size_t maxKeyLength = 200;          // bytes of a key name (its line stays short)
    // A pointer event at a finite position within maxCoordinate on both axes; a key event named by 1 to
    // maxKeyLength bytes without control bytes and without a space at either end.
    static bool holds(const InputEvent& event);
    // A finite step from 0 to maxStep seconds.
    static bool holdsStep(double seconds);
    // "from -1000000 to 1000000", for messages about a coordinate that does not fit.
    static std::string coordinateRange();

    struct Entry {
        int64_t frame = 0;
        InputEvent event;
        bool operator==(const Entry&) const = default;
    };
    // The time step every frame from `frame` on is stepped by, until the next one.
    struct Step {
        int64_t frame = 0;
        double seconds = 0.0;
        bool operator==(const Step&) const = default;
    };

    uint64_t seed = 1;
    std::string level;                  // scene name; empty: the level the saves hold
    glm::vec2 screen{1080.0f, 1920.0f}; // drawable pixels
    glm::vec4 insets{0.0f};             // safe-area insets in pixels: left, top, right, bottom
    std::optional<int64_t> clockTicks;  // wall clock (UTC ticks) at the start; none: the replay's own
    std::vector<Step> steps;            // frame order, one at most per frame
    std::vector<Entry> events;          // frame order, then queue order
    int64_t frames = 0;                 // frames the run lasted

    // The text form, every number exact (floats in their shortest form that reads back to the same bits).
    std::string write() const;
    // The time step of a frame; `before` ahead of the first step.
    double stepAt(int64_t frame, double before) const;

    bool operator==(const InputRecording&) const = default;
};

} // namespace engine
