// The shipped game's screens in a steady frame: the whole headless frame (physics, tweens, the UI's
// layout, pointer pass and batching, the null backend's records) with one screen open, its heap
// allocations and the UI's draw calls. Each screen is reached the way the game reaches it.
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchFolders.h"
#include "BenchGameState.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Renderer.h"
#include "game/Controllers/GameController.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/GameTypes.h"
#include "game/Models/GameModel.h"

namespace {

enum class Screen { Start, Hud, Victory, Defeat, Shop };

// Boots to the start menu, then opens `screen` as the game does, and lets its animations settle.
void open(engine::Runtime& rt, engine::HeadlessLoop& loop, Screen screen) {
    framesUntil(loop, rt, Models::GameState::StartMenu);
    auto* controller = rt.find<Controllers::GameController>();
    switch (screen) {
    case Screen::Start:
        break;
    case Screen::Hud:
        controller->BeginGame();
        break;
    case Screen::Victory:
        controller->BeginGame();
        controller->FinishLevel(true, 1);
        break;
    case Screen::Defeat:
        controller->BeginGame();
        controller->FinishLevel(false, 1);
        break;
    case Screen::Shop:
        controller->Shop();
        break;
    }
    loop.frames(240);
}

void BM_ScreenSteadyFrame(benchmark::State& state) {
    useBenchFolders("rollbomb-screensbench");
    engine::LogCapture quiet;
    engine::Runtime rt;
    game::registerSystems(rt);
    game::registerGameTypes();
    engine::HeadlessLoop loop(rt);
    game::startGame(rt);
    open(rt, loop, static_cast<Screen>(state.range(0)));
    alloc_counter::measureFrames(state, [&] { loop.frame(); });
    state.counters["ui_draw_calls"] = engine::Renderer::of(rt).stats().overlayDrawCalls;
}
BENCHMARK(BM_ScreenSteadyFrame)
    ->ArgName("screen(0 start,1 hud,2 victory,3 defeat,4 shop)")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
