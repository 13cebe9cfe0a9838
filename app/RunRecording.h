#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputReplay.h"

namespace engine {
class Runtime;
class HeadlessLoop;
class WindowLoop;
class InputRecorder;
} // namespace engine

// The --record and --replay side of a run: what the recording sets before the first frame, the frames
// of a replay, and at the end the state hash and the recording's file.
class RunRecording {
public:
    // The recording in a file; nothing (and `error` saying why, with the line) when it cannot be read.
    // With `levelLine`, the line that named the level (0: none).
    static std::optional<engine::InputRecording> readFile(const std::string& path, std::string& error,
                                                          size_t* levelLine = nullptr);
    // Reads --replay's file and fits the command line to it: its seed and level unless given, a given one
    // that differs refused. Does nothing without --replay. False and `error` set. `levelOrigin` says who
    // named the level, for messages about it: "--level NAME", or the recording's file and line ("--replay
    // FILE: line 3: level NAME"); empty when no level was named.
    static bool prepare(CommandLine& cl, std::optional<engine::InputRecording>& replay,
                        std::string& levelOrigin, std::string& error);

    RunRecording(const CommandLine& cl, std::optional<engine::InputRecording> replay);
    ~RunRecording();
    RunRecording(const RunRecording&) = delete;
    RunRecording& operator=(const RunRecording&) = delete;

    bool replaying() const { return replay_.has_value(); }
    // Before the game boots, after the loop exists: a headless replay takes the recorded screen and wall
    // clock; a recording starts observing the input.
    void begin(engine::Runtime& runtime, bool headless);
    // The replay's frames headless: to the recording's last frame, or to --frames.
    void run(engine::Runtime& runtime, engine::HeadlessLoop& loop);
    // One frame of the replay in a window, whose own input is shut out; false (and no frame) once the
    // recording's last frame (or --frames) has run or the window is closed.
    bool frame(engine::Runtime& runtime, engine::WindowLoop& loop);
    // After the last frame, before quitting: logs the state hash and writes the recording. `status` when
    // that went well (or there was nothing to do), else 1.
    int end(engine::Runtime& runtime, int status);

private:
    int64_t lastFrame() const;
    static void writeStateParts(const engine::Runtime& runtime);

    CommandLine cl_;
    std::optional<engine::InputReplay> replay_;
    std::unique_ptr<engine::InputRecorder> recorder_;
};
