#include "GameApp.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "ScriptRunner.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Stopwatch.h"
#include "engine/core/base/WallClock.h"
#include "engine/core/data/Files.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/platform/MainLoopHost.h"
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
std::filesystem::path findAssets(const std::string& argv0) {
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

} // namespace

GameApp::GameApp(CommandLine cl, std::string argv0) : cl_(std::move(cl)), argv0_(std::move(argv0)) {}

GameApp::~GameApp() = default;

// A recording to replay is read first, and sets the seed and the level unless they were given; a
// script is read before anything boots, so one that is not there does not run the game for nothing.
bool GameApp::readInputs() {
    if (std::string why; !RunRecording::prepare(cl_, replay_, levelOrigin_, why)) {
        std::fprintf(stderr, "rollbomb: %s\n", why.c_str());
        return false;
    }
    if (!cl_.script.empty()) {
        std::string why;
        std::optional<std::string> text = ScriptRunner::load(cl_.script, why);
        if (!text) {
            std::fprintf(stderr, "rollbomb: cannot read the script %s: %s\n", cl_.script.c_str(),
                         why.c_str());
            return false;
        }
        script_ = std::move(*text);
    }
    return true;
}

// The level is looked up before anything boots, like the script is read: a name that is not there does
// not run the game for nothing. A build list that cannot be read is startGame's to report.
bool GameApp::findLevel() {
    if (cl_.level.empty() || !runtime_->loadBuildList()) {
        return true;
    }
    level_ = game::findSceneByName(runtime_->buildList(), cl_.level);
    if (!level_) {
        std::fprintf(stderr,
                     "rollbomb: %s: no scene of that name in %s (a scene's name is its file name "
                     "without folder and .json, e.g. Level1)\n",
                     levelOrigin_.c_str(), (engine::Files::appDataPath() / "build.json").string().c_str());
        return false;
    }
    if (*level_ == 0) {
        std::fprintf(stderr, "rollbomb: %s: that is the boot scene, which always loads; name a level\n",
                     levelOrigin_.c_str());
        return false;
    }
    return true;
}

// A window, or an offscreen GL context for a headless run that takes pictures; none for one that takes
// none.
bool GameApp::openWindow() {
    const bool pictures = !cl_.screenshot.empty() || ScriptRunner::takesScreenshots(script_);
    if (cl_.headless && !pictures) {
        return true;
    }
    engine::Window::Settings ws;
    ws.points = {cl_.windowWidth, cl_.windowHeight};
    ws.offscreen = cl_.headless;
    std::string why;
    window_ = engine::Window::open(ws, why);
    if (!window_) {
        std::fprintf(stderr, "rollbomb: cannot open %s: %s\n",
                     cl_.headless ? "an offscreen GL context for pictures"
                                  : "a window (--headless runs without)",
                     why.c_str());
        return false;
    }
    return true;
}

void GameApp::logStart() const {
    const std::string folders = ", assets " + engine::Files::appDataPath().string() + ", data " +
                                engine::Files::persistentDataPath().string();
    if (!cl_.headless) {
        engine::Log::info("Rollbomb: window" + (cl_.level.empty() ? std::string() : ", level " + cl_.level) +
                          folders);
        return;
    }
    engine::Log::info("Rollbomb: headless" + std::string(window_ ? " (drawing offscreen), " : ", ") +
                      (!cl_.replay.empty()  ? "replay " + cl_.replay
                       : cl_.script.empty() ? std::to_string(cl_.frames) + " frames"
                                            : "script " + cl_.script) +
                      (cl_.level.empty() ? "" : ", level " + cl_.level) + folders);
}

void GameApp::setUpScreen() {
    auto& input = engine::Input::of(*runtime_);
    if (cl_.headless) {
        // A headless screen is 1920 pixels high (1080 wide with the default window), with or without
        // pictures, so a script's coordinates mean the same in both; its width follows --window's shape,
        // so the UI of a picture of another shape is laid out for it, not stretched into it.
        input.setScreenSize(
            {1920.0f * static_cast<float>(cl_.windowWidth) / static_cast<float>(cl_.windowHeight), 1920.0f});
    }
    input.setSafeAreaInsets({static_cast<float>(cl_.safeArea[0]), static_cast<float>(cl_.safeArea[1]),
                             static_cast<float>(cl_.safeArea[2]), static_cast<float>(cl_.safeArea[3])});
}

std::optional<int> GameApp::start() {
    if (!readInputs()) {
        return 2;
    }
    engine::Files::setAppDataPath(cl_.assetsDir.empty() ? findAssets(argv0_)
                                                        : std::filesystem::path(cl_.assetsDir));
    if (!cl_.dataDir.empty()) {
        engine::Files::setPersistentDataPath(cl_.dataDir);
    }
    if (cl_.clock) {
        // Before the loops, which keep a manual clock they find; real-time measures would differ anyway.
        engine::WallClock::useManual(*cl_.clock);
        engine::Stopwatch::freeze(true);
    }
    engine::Runtime::Settings settings;
    settings.seed = cl_.seed;
    settings.headless = cl_.headless;
    runtime_ = std::make_unique<engine::Runtime>(settings);
    recording_ = std::make_unique<RunRecording>(cl_, std::move(replay_));
    if (!findLevel()) {
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(engine::Files::persistentDataPath(), ec);
    if (!openWindow()) {
        return 1;
    }
    logStart();

    game::registerSystems(*runtime_);
    game::registerGameTypes();
    Bot::AutoPlayer::of(*runtime_).setOn(cl_.autoplay);
    if (window_) {
        std::string why;
        auto backend = engine::GlRenderBackend::create(why);
        if (!backend) {
            std::fprintf(stderr, "rollbomb: cannot draw: %s\n", why.c_str());
            return 1;
        }
        auto& renderer = engine::Renderer::of(*runtime_);
        renderer.setBackend(std::move(backend));
        renderer.setTargetSize(window_->drawablePixels());
    }
    setUpScreen();

    if (cl_.headless) {
        headlessLoop_ = std::make_unique<engine::HeadlessLoop>(*runtime_);
    } else {
        // The window's screen space reaches Input and the renderer when the loop starts.
        windowLoop_ = std::make_unique<engine::WindowLoop>(*runtime_, *window_);
        if (!cl_.record.empty() || recording_->replaying() || cl_.clock) {
            windowLoop_->useFrameClock(); // a recorded or pinned calendar repeats exactly
        }
    }
    recording_->begin(*runtime_, cl_.headless);
    if (!game::startGame(*runtime_, level_)) {
        return 1;
    }
    return std::nullopt;
}

bool GameApp::windowFrame() {
    if (recording_->replaying() && !replayOver_) {
        if (recording_->frame(*runtime_, *windowLoop_)) {
            return true;
        }
        if (engine::MainLoopHost::blocks() || windowLoop_->quitSent()) {
            return false;
        }
        // A page has no program to end: the replay's state is logged, and the player plays on from it.
        status_ = recording_->end(*runtime_, status_);
        replayOver_ = true;
        windowLoop_->setFrameDelta(std::nullopt);
        windowLoop_->setPlatformInput(true);
    }
    if (windowLoop_->quitSent() || (cl_.framesGiven && windowLoop_->framesRun() >= cl_.frames)) {
        return false;
    }
    return windowLoop_->frame();
}

void GameApp::runHeadless() {
    engine::HeadlessLoop& loop = *headlessLoop_;
    if (recording_->replaying()) {
        recording_->run(*runtime_, loop);
    } else if (!cl_.script.empty()) {
        status_ = runScript(cl_.script, script_, *runtime_, loop);
    } else if (cl_.autoplay) {
        playAutomatically(loop, *runtime_, cl_.frames);
    } else {
        loop.frames(cl_.frames);
    }
}

int GameApp::finish() {
    if (status_ == 0 || !cl_.headless) {
        status_ = writeScreenshot(cl_, engine::Renderer::of(*runtime_));
    }
    if (!replayOver_) {
        status_ = recording_->end(*runtime_, status_);
    }
    if (windowLoop_) {
        windowLoop_->quit();
    } else {
        headlessLoop_->quit();
    }
    engine::Log::info("Rollbomb: ran " + std::to_string(runtime_->time().frameCount()) + " frames, " +
                      std::to_string(runtime_->loadedSceneCount()) + " scenes loaded");
    if (const int stopped = engine::QuitSignals::exitStatus()) {
        // The loop has quit as a closed window does, saves included; the shell learns why it ended.
        engine::Log::info(std::string("Rollbomb: quit on ") + engine::QuitSignals::receivedName());
        return stopped;
    }
    return status_;
}
