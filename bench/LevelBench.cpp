// A shipped level at its busiest, headless with every frame system of the game: every enemy in reach of
// the agent and firing every frame it may (bullets with trails, muzzle flashes with their sound), half of
// them blown into ragdolls, bombs thrown and exploding with their particles. The agent cannot die, so the
// level does not end. Reports the CPU time and the heap allocations per frame, at the start of the fight
// and a simulated minute later (bullets, flashes, bombs and explosions are cloned and destroyed all along,
// so the second figure shows whether the allocations grow).
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchFolders.h"
#include "BenchGameState.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessLoop.h"
#include "game/Controllers/GameController.h"
#include "game/GameBoot.h"
#include "game/GameSystems.h"
#include "game/GameTypes.h"
#include "game/Gameplay/Agent/AgentController.h"
#include "game/Gameplay/Enemy/Bullet.h"
#include "game/Gameplay/Enemy/EnemyController.h"
#include "game/Models/GameModel.h"

namespace {

constexpr const char* kLevels[] = {"Level1", "Level2", "Level3", "Level4",  "Level5",  "Level6",
                                   "Level7", "Level8", "Level9", "Level10", "Level11", "Level12"};

// Keeps the fight going: the agent is topped up to full health every frame (it still flashes and is
// knocked back), throws whenever it may, and every enemy sees it from anywhere and fires when it can.
struct Fight {
    engine::Runtime& rt;
    engine::HeadlessLoop& loop;
    Gameplay::AgentController* agent = nullptr;
    int frame = 0;

    void step() {
        if (agent && !agent->isDead()) {
            agent->health = agent->fullHealth;
            if (frame % 45 == 0) {
                agent->SpawnBomb();
            }
        }
        loop.frame();
        ++frame;
    }
};

void BM_LevelBusiestFrame(benchmark::State& state) {
    useBenchFolders("rollbomb-levelbench");
    engine::LogCapture quiet;
    engine::Runtime rt;
    game::registerSystems(rt);
    game::registerGameTypes();
    engine::HeadlessLoop loop(rt);
    const char* name = kLevels[state.range(0) - 1];
    const std::optional<int32_t> level =
        rt.loadBuildList() ? game::findSceneByName(rt.buildList(), name) : std::nullopt;
    if (!level) {
        state.SkipWithError("no such level in the build list");
        return;
    }
    game::startGame(rt, level);
    framesUntil(loop, rt, Models::GameState::StartMenu);
    auto* controller = rt.find<Controllers::GameController>();
    auto* agent = rt.find<Gameplay::AgentController>();
    std::vector<Gameplay::EnemyController*> enemies = rt.findAll<Gameplay::EnemyController>();
    if (!controller || !agent || enemies.empty()) {
        state.SkipWithError("the level has no agent or no enemies");
        return;
    }
    controller->BeginGame();
    for (Gameplay::EnemyController* enemy : enemies) {
        enemy->attackDistance = 1.0e4f;
        enemy->shootChance = 1.0f;
    }
    // Half of them fall as ragdolls, pushed up and away from the agent's side.
    for (size_t i = 0; i < enemies.size(); i += 2) {
        const glm::vec3 at = enemies[i]->transform().position();
        enemies[i]->OnExploded(at + glm::vec3(0.0f, -0.5f, -1.0f), 900.0f, 5.0f);
    }
    Fight fight{rt, loop, agent};
    const bool late = state.range(1) != 0;
    for (int i = 0; i < (late ? 60 * 60 : 60); ++i) {
        fight.step();
    }
    alloc_counter::measureFrames(state, [&] { fight.step(); });
    state.counters["enemies"] = static_cast<double>(enemies.size());
    // What was flying at the end, to show the fight was on.
    state.counters["bullets"] = static_cast<double>(rt.findAll<Gameplay::Bullet>().size());
    state.counters["agentDead"] = agent->isDead() ? 1.0 : 0.0;
    state.SetLabel(name);
}

void levelArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"level", "late"});
    for (int levelNumber = 1; levelNumber <= 12; ++levelNumber) {
        b->Args({levelNumber, 0});
    }
}
BENCHMARK(BM_LevelBusiestFrame)->Apply(levelArgs)->Iterations(300)->Unit(benchmark::kMicrosecond);
// A simulated minute later, on the boss levels.
BENCHMARK(BM_LevelBusiestFrame)
    ->ArgNames({"level", "late"})
    ->Args({5, 1})
    ->Args({9, 1})
    ->Args({12, 1})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
