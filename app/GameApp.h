#pragma once

#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "RunRecording.h"

namespace engine {
class HeadlessLoop;
class Runtime;
class Window;
class WindowLoop;
} // namespace engine

// One run of the game as the command line asks for it: started, then its frames (a window's one at a
// time, as the platform's main loop calls them, or a headless run's all at once), then finished.
class GameApp {
public:
    GameApp(CommandLine cl, std::string argv0);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Everything before the first frame: the replay and the script read, the folders set, the level
    // looked up, the window opened, the game booted. Nothing when the game is ready; else the exit
    // status (2 before the game boots for what the command line named wrongly, 1 when it cannot run).
    std::optional<int> start();
    bool headless() const { return cl_.headless; }
    // A window's next frame; false (and no frame) once the window is closed, the replay is over or
    // --frames have run.
    bool windowFrame();
    // A headless run's frames, all of them: the replay, the script, the bot's level or --frames.
    void runHeadless();
    // After the last frame: the screenshot, the recording's end and the quit (focus loss, then quit).
    // The exit status.
    int finish();

private:
    bool readInputs();
    bool findLevel();
    bool openWindow();
    void logStart() const;
    void setUpScreen();

    CommandLine cl_;
    std::string argv0_;
    std::optional<engine::InputRecording> replay_;
    std::string levelOrigin_; // the flag or the recording's line that named the level
    std::string script_;
    std::optional<int32_t> level_;
    int status_ = 0;
    bool replayOver_ = false;                // a page's replay has ended and the player plays on
    std::unique_ptr<engine::Window> window_; // outlives the runtime, whose renderer holds GL objects
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<RunRecording> recording_; // goes before the runtime it observes
    std::unique_ptr<engine::WindowLoop> windowLoop_;
    std::unique_ptr<engine::HeadlessLoop> headlessLoop_;
};
