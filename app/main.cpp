#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/GameTypes.h"
#include "game/Kernel/SingletonRegistry.h"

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

int run(const CommandLine& cl, const char* argv0) {
    engine::Files::setAppDataPath(cl.assetsDir.empty() ? findAssets(argv0)
                                                       : std::filesystem::path(cl.assetsDir));
    if (!cl.dataDir.empty()) {
        engine::Files::setPersistentDataPath(cl.dataDir);
    }
    std::error_code ec;
    std::filesystem::create_directories(engine::Files::persistentDataPath(), ec);
    if (!cl.headless) {
        engine::Log::info("Rollbomb: the window is not built yet; running headless");
    }
    engine::Log::info("Rollbomb: headless, " + std::to_string(cl.frames) + " frames, assets " +
                      engine::Files::appDataPath().string() + ", data " +
                      engine::Files::persistentDataPath().string());

    engine::Runtime::Settings settings;
    settings.seed = cl.seed;
    settings.headless = cl.headless;
    engine::Runtime runtime(settings);
    game::registerGameTypes();
    if (!runtime.loadBuildList() || runtime.buildList().empty()) {
        engine::Log::error("Rollbomb: no scenes to run");
        return 1;
    }
    if (runtime.buildList().front().find("Boot") == std::string::npos) {
        engine::Log::warning("Rollbomb: the first scene of the build list is not a boot scene");
    }
    // Every singleton starts empty, so the first access finds the instance the boot scene places.
    Kernel::SingletonRegistry::resetAll();
    engine::Scene* boot = runtime.loadScene(0);
    if (!boot) {
        engine::Log::error("Rollbomb: the boot scene could not be loaded");
        return 1;
    }
    engine::Log::info("Rollbomb: boot scene '" + boot->name() + "' loaded");
    runtime.runFrames(cl.frames);
    // A real quit sends focus loss, then quit.
    runtime.notifyFocus(false);
    runtime.notifyQuit();
    engine::Log::info("Rollbomb: ran " + std::to_string(runtime.time().frameCount()) + " frames, " +
                      std::to_string(runtime.loadedSceneCount()) + " scenes loaded");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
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
