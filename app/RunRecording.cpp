/*
 * Carries a run's input between a file and the game, so that a run can be recorded and played
 * again. The calls have a fixed order: prepare reads the file and fits the command line to it, the
 * constructor copies that command line, begin sets up the replay or starts a recorder, run or
 * frame plays the frames, and end logs the state hash and saves. At most one of replay_ and
 * recorder_ is set; with neither, begin and end leave the run alone.
 */
#include "RunRecording.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/base/Log.h"
#include "engine/core/base/WallClock.h"
#include "engine/core/data/Files.h"
#include "engine/core/data/StateHash.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/RecordingReader.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/platform/WindowLoop.h"

std::optional<engine::InputRecording> RunRecording::readFile(const std::string& path, std::string& error,
                                                             size_t* levelLine) {
    // Tested first, so a missing file gets this short message and not one from readText.
    if (engine::Files::isMissing(path)) {
        error = "no such file";
        return std::nullopt;
    }
    std::optional<std::string> text = engine::Files::readText(path, engine::FileKind::Recording, error);
    if (!text) {
        return std::nullopt;
    }
    return engine::RecordingReader::read(*text, error, levelLine);
}

bool RunRecording::prepare(CommandLine& cl, std::optional<engine::InputRecording>& replay,
                           std::string& levelOrigin, std::string& error) {
    levelOrigin = cl.level.empty() ? "" : "--level " + cl.level;
    if (cl.replay.empty()) {
        return true;
    }
    std::string why;
    size_t levelLine = 0;
    replay = readFile(cl.replay, why, &levelLine);
    if (!replay) {
        error = "--replay " + cl.replay + ": " + why;
        return false;
    }
    // With a recording of seed 7, --seed 7 passes and --seed 8 is refused; the default seed is not
    // compared.
    if (cl.seedGiven && cl.seed != replay->seed) {
        error = "--seed " + std::to_string(cl.seed) + " is not the seed the recording was made with (" +
                std::to_string(replay->seed) + "); leave --seed out to use it";
        return false;
    }
    // A recording made on the saved level holds an empty name, so any --level is refused with it.
    if (!cl.level.empty() && cl.level != replay->level) {
        error = "--level " + cl.level + " is not the level the recording was made on (" +
                (replay->level.empty() ? std::string("the saved level") : replay->level) +
                "); leave --level out to use it";
        return false;
    }
    // Must come before cl.level is overwritten below, while an empty one still shows that no flag
    // was given. A matching --level stays the origin.
    if (cl.level.empty() && !replay->level.empty()) {
        levelOrigin =
            "--replay " + cl.replay + ": line " + std::to_string(levelLine) + ": level " + replay->level;
    }
    // GameApp seeds the runtime and looks up the level from `cl` afterwards, so both are written
    // back here.
    cl.seed = replay->seed;
    cl.level = replay->level;
    return true;
}

RunRecording::RunRecording(const CommandLine& cl, std::optional<engine::InputRecording> replay) : cl_(cl) {
    if (replay) {
        replay_.emplace(std::move(*replay));
    }
}

RunRecording::~RunRecording() = default;

void RunRecording::begin(engine::Runtime& runtime, bool headless) {
    auto& input = engine::Input::of(runtime);
    if (replay_) {
        const engine::InputRecording& r = replay_->recording();
        // Both loops of a replay drive the calendar by the frames; it starts where the recording's did.
        if (r.clockTicks) {
            engine::WallClock::useManual(*r.clockTicks);
        }
        // Replaces the screen and insets that GameApp::setUpScreen took from the command line.
        if (headless) {
            input.setScreenSize(r.screen);
            input.setSafeAreaInsets(r.insets);
        } else if (input.screenSize() != r.screen) {
            engine::Log::warning("Rollbomb: the window is not the size the recording was made at; the "
                                 "replay may go another way (replay it headless to see it exactly)");
        }
        return;
    }
    if (cl_.record.empty()) {
        return;
    }
    engine::InputRecording start;
    start.seed = cl_.seed;
    start.level = cl_.level;
    start.screen = input.screenSize();
    start.insets = input.safeAreaInsets();
    // Stored without --clock too, so a replay's calendar can start at the same moment.
    start.clockTicks = engine::WallClock::utcTicks();
    recorder_ = std::make_unique<engine::InputRecorder>(runtime, std::move(start));
}

// --frames wins in both directions: over a recording of 600 frames, --frames 200 cuts the replay
// short and --frames 900 runs past its end. Without --frames there must be a replay, as replay_ is
// read unchecked.
int64_t RunRecording::lastFrame() const {
    return cl_.framesGiven ? cl_.frames : replay_->recording().frames;
}

void RunRecording::run(engine::Runtime& runtime, engine::HeadlessLoop& loop) {
    auto& input = engine::Input::of(runtime);
    // Read before the loop, whose setFrameDelta calls replace the value.
    const double fallback = loop.frameDelta();
    while (!loop.quitSent() && runtime.time().frameCount() < lastFrame()) {
        // frameCount() counts the frames already run, so the frame about to run is one higher: at
        // count 0, frame 1 is prepared. Input and time step must both be in place before
        // loop.frame().
        loop.setFrameDelta(replay_->prepareFrame(input, runtime.time().frameCount() + 1, fallback));
        loop.frame();
    }
}

bool RunRecording::frame(engine::Runtime& runtime, engine::WindowLoop& loop) {
    if (loop.quitSent() || runtime.time().frameCount() >= lastFrame()) {
        return false;
    }
    // Stays off after the last frame; GameApp::windowFrame turns it on again if the player plays
    // on.
    loop.setPlatformInput(false);
    loop.setFrameDelta(replay_->prepareFrame(engine::Input::of(runtime), runtime.time().frameCount() + 1,
                                             runtime.settings().frameDelta));
    loop.frame();
    return true;
}

// With ROLLBOMB_STATE_PARTS=FILE set, the hash's parts go to FILE, one "<hash> <object>" line each: two
// runs that should agree but end apart are compared with diff, and the first differing line names the
// object that parted them.
void RunRecording::writeStateParts(const engine::Runtime& runtime) {
    const char* path = std::getenv("ROLLBOMB_STATE_PARTS");
    if (!path || !*path) {
        return;
    }
    std::string text;
    for (const engine::StateHash::Part& part : engine::StateHash::parts(runtime)) {
        text += engine::StateHash::hex(part.hash);
        text += ' ';
        text += part.name;
        text += '\n';
    }
    // A failure is only printed and does not change the exit status.
    if (!engine::Files::writeAtomic(path, text)) {
        std::fprintf(stderr, "rollbomb: cannot write the state's parts to %s\n", path);
    }
}

int RunRecording::end(engine::Runtime& runtime, int status) {
    if (!replay_ && !recorder_) {
        return status;
    }
    const int64_t frames = runtime.time().frameCount();
    // GameApp::finish calls this before it quits the loop, so a recorded run and its replay are
    // hashed at the same point.
    engine::Log::info("Rollbomb: state hash " + engine::StateHash::hex(engine::StateHash::of(runtime)) +
                      " after " + std::to_string(frames) + " frames");
    writeStateParts(runtime);
    if (replay_ && !replay_->allQueued()) {
        engine::Log::warning("Rollbomb: the replay stopped before the recording's last events (--frames)");
    }
    if (recorder_) {
        // The text is taken before the reset, which destroys the recorder and the recording it
        // holds.
        const std::string text = recorder_->recording().write();
        recorder_.reset();
        if (!engine::Files::writeAtomic(cl_.record, text)) {
            std::fprintf(stderr, "rollbomb: cannot write the recording %s\n", cl_.record.c_str());
            // Replaces the status passed in, even one that already told of another failure.
            return 1;
        }
        engine::Log::info("Rollbomb: recorded " + std::to_string(frames) + " frames into " + cl_.record);
    }
    return status;
}
