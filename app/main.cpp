#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "RunRecording.h"
#include "ScriptRunner.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Stopwatch.h"
#include "engine/core/base/WallClock.h"
#include "engine/core/data/Files.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Renderer.h"
#include "game/Bot/AutoPlayer.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/GameTypes.h"

namespace {

// The shipped assets: beside the program, or in the source tree it was built from.
std::filesystem::path findAssets(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec);
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        if (std::filesystem::is_regular_file(dir / "assets" / "build.json", ec)) {
            return dir / "assets";
        }
    }
    return engine::Files::appDataPath();
}

// 0 when the script ran to its end or to a quit step; 3 at the first bad step.
int runScript(const std::string& path, const std::string& text, engine::Runtime& runtime,
              engine::HeadlessLoop& loop) {
    std::istringstream file(text);
    ScriptRunner runner(runtime, loop, std::cout);
    std::string error;
    if (!runner.run(file, path, error)) {
        engine::Log::error("Script: " + error);
        std::fprintf(stderr, "rollbomb: script stopped at %s\n", error.c_str());
        return 3;
    }
    return 0;
}

// Frames until the bot has seen the level end, at most `frames`; logs the level's state when it has not.
void playAutomatically(engine::HeadlessLoop& loop, engine::Runtime& runtime, int frames) {
    const Bot::AutoPlayer& bot = Bot::AutoPlayer::of(runtime);
    for (int i = 0; i < frames && !bot.lastResult(); ++i) {
        if (!loop.frame()) {
            break; // a quit signal
        }
    }
    if (!bot.lastResult()) {
        engine::Log::info(bot.describeUnfinished());
    }
}

// The --screenshot picture of the last frame drawn; 0 when none was asked for or it was written, else 1.
int writeScreenshot(const CommandLine& cl, engine::Renderer& renderer) {
    if (cl.screenshot.empty()) {
        return 0;
    }
    std::string why;
    if (!renderer.screenshot(cl.screenshot, why)) {
        std::fprintf(stderr, "rollbomb: no screenshot %s: %s\n", cl.screenshot.c_str(), why.c_str());
        return 1;
    }
    engine::Log::info("Rollbomb: screenshot " + cl.screenshot);
    return 0;
}

int run(CommandLine cl, const char* argv0) {
    // A recording to replay is read first too, and sets the seed and the level unless they were given.
    std::optional<engine::InputRecording> replay;
    std::string levelOrigin; // the flag or the recording's line that named the level
    if (std::string why; !RunRecording::prepare(cl, replay, levelOrigin, why)) {
        std::fprintf(stderr, "rollbomb: %s\n", why.c_str());
        return 2;
    }
    // Read before anything boots, so a script that is not there does not run the game for nothing.
    std::string script;
    if (!cl.script.empty()) {
        std::string why;
        std::optional<std::string> text = ScriptRunner::load(cl.script, why);
        if (!text) {
            std::fprintf(stderr, "rollbomb: cannot read the script %s: %s\n", cl.script.c_str(), why.c_str());
            return 2;
        }
        script = std::move(*text);
    }
    engine::Files::setAppDataPath(cl.assetsDir.empty() ? findAssets(argv0)
                                                       : std::filesystem::path(cl.assetsDir));
    if (!cl.dataDir.empty()) {
        engine::Files::setPersistentDataPath(cl.dataDir);
    }
    if (cl.clock) {
        // Before the loops, which keep a manual clock they find; real-time measures would differ anyway.
        engine::WallClock::useManual(*cl.clock);
        engine::Stopwatch::freeze(true);
    }
    engine::Runtime::Settings settings;
    settings.seed = cl.seed;
    settings.headless = cl.headless;
    engine::Runtime runtime(settings);
    RunRecording recording(cl, std::move(replay)); // goes before the runtime it observes
    // The level is looked up before anything boots, like the script is read: a name that is not there
    // does not run the game for nothing. A build list that cannot be read is startGame's to report.
    std::optional<int32_t> level;
    if (!cl.level.empty() && runtime.loadBuildList()) {
        level = game::findSceneByName(runtime.buildList(), cl.level);
        if (!level) {
            std::fprintf(stderr,
                         "rollbomb: %s: no scene of that name in %s (a scene's name is its file name "
                         "without folder and .json, e.g. Level1)\n",
                         levelOrigin.c_str(), (engine::Files::appDataPath() / "build.json").string().c_str());
            return 2;
        }
        if (*level == 0) {
            std::fprintf(stderr, "rollbomb: %s: that is the boot scene, which always loads; name a level\n",
                         levelOrigin.c_str());
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(engine::Files::persistentDataPath(), ec);

    // A headless run that takes pictures draws offscreen with GL; one that takes none draws nothing.
    const bool pictures = !cl.screenshot.empty() || ScriptRunner::takesScreenshots(script);
    std::unique_ptr<engine::Window> window; // outlives the runtime, whose renderer holds GL objects
    if (!cl.headless || pictures) {
        engine::Window::Settings ws;
        ws.points = {cl.windowWidth, cl.windowHeight};
        ws.offscreen = cl.headless;
        std::string why;
        window = engine::Window::open(ws, why);
        if (!window) {
            std::fprintf(stderr, "rollbomb: cannot open %s: %s\n",
                         cl.headless ? "an offscreen GL context for pictures"
                                     : "a window (--headless runs without)",
                         why.c_str());
            return 1;
        }
    }
    if (!cl.headless) {
        engine::Log::info("Rollbomb: window" + (cl.level.empty() ? std::string() : ", level " + cl.level) +
                          ", assets " + engine::Files::appDataPath().string() + ", data " +
                          engine::Files::persistentDataPath().string());
    } else {
        engine::Log::info("Rollbomb: headless" + std::string(pictures ? " (drawing offscreen), " : ", ") +
                          (!cl.replay.empty()  ? "replay " + cl.replay
                           : cl.script.empty() ? std::to_string(cl.frames) + " frames"
                                               : "script " + cl.script) +
                          (cl.level.empty() ? "" : ", level " + cl.level) + ", assets " +
                          engine::Files::appDataPath().string() + ", data " +
                          engine::Files::persistentDataPath().string());
    }

    game::registerSystems(runtime);
    game::registerGameTypes();
    Bot::AutoPlayer::of(runtime).setOn(cl.autoplay);
    auto& renderer = engine::Renderer::of(runtime);
    if (window) {
        std::string why;
        auto backend = engine::GlRenderBackend::create(why);
        if (!backend) {
            std::fprintf(stderr, "rollbomb: cannot draw: %s\n", why.c_str());
            return 1;
        }
        renderer.setBackend(std::move(backend));
        renderer.setTargetSize(window->drawablePixels());
    }
    if (cl.headless) {
        // A headless screen is 1920 pixels high (1080 wide with the default window), with or without
        // pictures, so a script's coordinates mean the same in both; its width follows --window's shape,
        // so the UI of a picture of another shape is laid out for it, not stretched into it.
        engine::Input::of(runtime).setScreenSize(
            {1920.0f * static_cast<float>(cl.windowWidth) / static_cast<float>(cl.windowHeight), 1920.0f});
    }
    engine::Input::of(runtime).setSafeAreaInsets(
        {static_cast<float>(cl.safeArea[0]), static_cast<float>(cl.safeArea[1]),
         static_cast<float>(cl.safeArea[2]), static_cast<float>(cl.safeArea[3])});

    int status = 0;
    if (!cl.headless) {
        // The window's screen space reaches Input and the renderer when the loop starts.
        engine::WindowLoop loop(runtime, *window);
        if (!cl.record.empty() || recording.replaying() || cl.clock) {
            loop.useFrameClock(); // a recorded or pinned calendar repeats exactly
        }
        recording.begin(runtime, false);
        if (!game::startGame(runtime, level)) {
            return 1;
        }
        if (recording.replaying()) {
            recording.run(runtime, loop);
        } else {
            loop.run(cl.framesGiven ? cl.frames : 0);
        }
        status = recording.end(runtime, writeScreenshot(cl, renderer));
        loop.quit();
    } else {
        engine::HeadlessLoop loop(runtime);
        recording.begin(runtime, true);
        if (!game::startGame(runtime, level)) {
            return 1;
        }
        if (recording.replaying()) {
            recording.run(runtime, loop);
        } else if (!cl.script.empty()) {
            status = runScript(cl.script, script, runtime, loop);
        } else if (cl.autoplay) {
            playAutomatically(loop, runtime, cl.frames);
        } else {
            loop.frames(cl.frames);
        }
        if (status == 0) {
            status = writeScreenshot(cl, renderer);
        }
        status = recording.end(runtime, status);
        loop.quit();
    }
    engine::Log::info("Rollbomb: ran " + std::to_string(runtime.time().frameCount()) + " frames, " +
                      std::to_string(runtime.loadedSceneCount()) + " scenes loaded");
    if (const int stopped = engine::QuitSignals::exitStatus()) {
        // The loop has quit as a closed window does, saves included; the shell learns why it ended.
        engine::Log::info(std::string("Rollbomb: quit on ") + engine::QuitSignals::receivedName());
        return stopped;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // Before anything else, so that Ctrl-C during the boot already quits through the loop with its saves.
    engine::QuitSignals::install();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::parse(args, error);
    if (!cl) {
        std::fprintf(stderr, "rollbomb: %s\n%s", error.c_str(), CommandLine::usage());
        return 2;
    }
    if (cl->help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    return run(*cl, argv[0]);
}
