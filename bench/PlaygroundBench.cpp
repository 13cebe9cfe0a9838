// The shipped playground, headless with every frame system of the game: a steady frame of the agent
// rolling under a held finger (its skinned character animated, the follow camera tracking it, eleven
// kinematic ragdoll bodies following the bones, the loose boxes and the chain simulated), and a steady
// frame after its death with the ragdoll falling. Reports the CPU time and the heap allocations per frame.
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchFolders.h"
#include "BenchGameState.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessLoop.h"
#include "game/Controllers/GameController.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/GameTypes.h"
#include "game/Gameplay/Agent/AgentController.h"
#include "game/Models/GameModel.h"

namespace {

// Standing: no finger down, idling. Rolling: a held finger, measured once the agent has smashed the
// crates ahead of it and before it reaches the far edge (a break is a spawn, not a steady frame). Ragdoll:
// killed where it rolls, its ragdoll falling and settling.
enum class Phase { Standing, Rolling, Ragdoll };

void BM_PlaygroundSteadyFrame(benchmark::State& state) {
    useBenchFolders("rollbomb-playgroundbench");
    engine::LogCapture quiet;
    engine::Runtime rt;
    game::registerSystems(rt);
    game::registerGameTypes();
    engine::HeadlessLoop loop(rt);
    const std::optional<int32_t> level =
        rt.loadBuildList() ? game::findSceneByName(rt.buildList(), "Playground") : std::nullopt;
    if (!level) {
        state.SkipWithError("no Playground scene in the build list");
        return;
    }
    game::startGame(rt, level);
    framesUntil(loop, rt, Models::GameState::StartMenu);
    auto* controller = rt.find<Controllers::GameController>();
    auto* agent = rt.find<Gameplay::AgentController>();
    if (!controller || !agent) {
        state.SkipWithError("the playground has no agent");
        return;
    }
    controller->BeginGame();
    const auto phase = static_cast<Phase>(state.range(0));
    if (phase != Phase::Standing) {
        engine::Input::of(rt).pointerDown({540.0f, 960.0f});
    }
    loop.frames(180); // past the crates
    if (phase == Phase::Ragdoll) {
        agent->Kill();
        loop.frames(30);
    }
    alloc_counter::measureFrames(state, [&] { loop.frame(); });
}
BENCHMARK(BM_PlaygroundSteadyFrame)
    ->ArgName("phase(0 standing,1 rolling,2 ragdoll)")
    ->Arg(0)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaygroundSteadyFrame)
    ->ArgName("phase(0 standing,1 rolling,2 ragdoll)")
    ->Arg(1)
    ->Iterations(90)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaygroundSteadyFrame)
    ->ArgName("phase(0 standing,1 rolling,2 ragdoll)")
    ->Arg(2)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
