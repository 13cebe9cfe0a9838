// The game's main flow headless: boot to the start menu, and one level load. Frames run back to back
// without waiting for a display, so each figure is what the work itself costs on top of the frames the
// flow waits for by design.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "BenchFolders.h"
#include "BenchGameState.h"
#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/loop/Runtime.h"
#include "engine/platform/HeadlessLoop.h"
#include "game/Controllers/GameController.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/GameTypes.h"
#include "game/Models/GameModel.h"

namespace {

// A new runtime (as at process start) through the boot scene to the StartMenu state.
void BM_BootToStartMenu(benchmark::State& state) {
    useBenchFolders("rollbomb-flowbench");
    engine::LogCapture quiet; // the log is not what is measured
    int frames = 0;
    for (auto _ : state) {
        engine::Runtime rt;
        game::registerSystems(rt);
        game::registerGameTypes();
        engine::HeadlessLoop loop(rt);
        game::startGame(rt);
        frames = framesUntil(loop, rt, Models::GameState::StartMenu);
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_BootToStartMenu)->Unit(benchmark::kMillisecond);

// From NextLevel to the loader's callback (the StartMenu state): unload, load, activate, four frames.
void BM_LevelLoad(benchmark::State& state) {
    useBenchFolders("rollbomb-flowbench");
    engine::LogCapture quiet;
    engine::Runtime rt;
    game::registerSystems(rt);
    game::registerGameTypes();
    engine::HeadlessLoop loop(rt);
    game::startGame(rt);
    framesUntil(loop, rt, Models::GameState::StartMenu);
    auto* controller = rt.find<Controllers::GameController>();
    int frames = 0;
    for (auto _ : state) {
        controller->NextLevel(false);
        frames = framesUntil(loop, rt, Models::GameState::StartMenu);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
