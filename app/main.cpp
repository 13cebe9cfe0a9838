#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "GameApp.h"
#include "engine/platform/MainLoopHost.h"
#include "engine/platform/QuitSignals.h"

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
    auto app = std::make_unique<GameApp>(*cl, argv[0]);
    if (std::optional<int> failed = app->start()) {
        return *failed;
    }
    if (app->headless()) {
        app->runHeadless();
        return app->finish();
    }
    // The platform calls the window's frames: here, or (in the browser) from the page after main has
    // returned, so the game lives on the heap until its last frame.
    GameApp* running = app.release();
    return engine::MainLoopHost::run([running] { return running->windowFrame(); },
                                     [running] {
                                         const int status = running->finish();
                                         delete running;
                                         return status;
                                     });
}
