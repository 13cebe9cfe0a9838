// The player's agent throwing bombs, headless with every frame system of the game: the cost and heap use
// of its steady frames (rolling and steering, no bomb in the air), and the heap use of each bomb over a
// simulated minute of a throw every 1.5 s (cloned, carried, thrown, exploded, destroyed).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "../tests/support/AgentFixture.h"
#include "AllocationCounter.h"
#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/loop/Runtime.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "game/GameSystems.h"
#include "game/GameTypes.h"
#include "game/Gameplay/Combat/Bomb.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kCycleFrames = 90; // a throw every 1.5 s
constexpr int kHeldFrames = 30;  // the finger drags for half a second before it lifts

// An app data folder of its own holding the bomb template, removed at exit.
void useBombFolder() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    std::string pattern = (std::filesystem::temp_directory_path() / "rollbomb-bombbench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    static std::filesystem::path folder = pattern;
    // Bombs go off at their first contact after 1 s: about when they land.
    engine::Files::writeAtomic(folder / "templates" / (std::string(agent_fixture::kBombTemplate) + ".json"),
                               agent_fixture::bombTemplateJson(1.0f));
    engine::Files::setAppDataPath(folder);
    engine::Files::setPersistentDataPath(folder);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
}

struct BombScene {
    BombScene() {
        useBombFolder();
        game::registerSystems(rt);
        game::registerGameTypes();
        agent_fixture::buildFloor(rt);
        // Slow enough that the circle it drags stays on the floor (about 45 m across).
        scene = agent_fixture::buildAgent(rt, glm::vec3(0.0f),
                                          [](Gameplay::AgentController& a) { a.movement->maxSpeed = 4.0f; });
    }

    // One frame of the throwing cycle: the finger goes down, drags right (so the agent rolls in a circle
    // and stays on the floor) and lifts, which throws.
    void frame(int cycleFrame, bool lift) {
        engine::Input& input = engine::Input::of(rt);
        if (cycleFrame == 0) {
            input.pointerDown({100.0f, 960.0f});
        } else if (cycleFrame < kHeldFrames) {
            input.pointerMove({100.0f + 30.0f * static_cast<float>(cycleFrame), 960.0f});
        } else if (cycleFrame == kHeldFrames && lift) {
            input.pointerUp();
        }
        rt.step(kFrame);
    }

    engine::LogCapture quiet;
    engine::Runtime rt;
    agent_fixture::AgentScene scene;
};

// Frames of an agent that rolls and steers with no bomb about: after a few throws have come and gone, the
// finger drags on without lifting.
void BM_AgentSteadyFrame(benchmark::State& state) {
    BombScene b;
    for (int i = 0; i < 3 * kCycleFrames; ++i) {
        b.frame(i % kCycleFrames, true);
    }
    for (int i = 0; i < 4 * kCycleFrames && !b.rt.findAll<Gameplay::Bomb>().empty(); ++i) {
        b.frame(kCycleFrames - 1, false);
    }
    engine::Input::of(b.rt).pointerDown({100.0f, 960.0f});
    b.rt.step(kFrame);
    // The finger never lifts and keeps dragging right at the cycle's pace: the agent circles.
    engine::Input& input = engine::Input::of(b.rt);
    float x = 100.0f;
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        x += 30.0f;
        input.pointerMove({x, 960.0f});
        alloc_counter::start();
        b.rt.step(kFrame);
        allocations += alloc_counter::stop();
        ++frames;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["bombs_alive"] = static_cast<double>(b.rt.findAll<Gameplay::Bomb>().size());
    state.counters["tweens_active"] = static_cast<double>(engine::Tweens::of(b.rt).activeCount());
    state.counters["agent_dead"] = b.scene.agent->isDead() ? 1.0 : 0.0;
}
BENCHMARK(BM_AgentSteadyFrame)->Unit(benchmark::kMicrosecond);

// A simulated minute of throws: the heap use of each throw's 1.5 s (its spawn, carry, flight, explosion
// and the steady frames between), the first ten against the last ten.
void BM_BombsOverAMinute(benchmark::State& state) {
    constexpr int kThrows = 40; // 60 s
    std::vector<long long> perThrow;
    int exploded = 0;
    bool dead = false;
    for (auto _ : state) {
        BombScene b;
        perThrow.assign(kThrows, 0);
        for (int t = 0; t < kThrows; ++t) {
            for (int f = 0; f < kCycleFrames; ++f) {
                const size_t before = b.rt.findAll<Gameplay::Bomb>().size();
                alloc_counter::start();
                b.frame(f, true);
                perThrow[static_cast<size_t>(t)] += alloc_counter::stop();
                if (b.rt.findAll<Gameplay::Bomb>().size() < before) {
                    ++exploded;
                }
            }
        }
        dead = b.scene.agent->isDead();
    }
    auto average = [&perThrow](size_t from, size_t count) {
        long long sum = 0;
        for (size_t i = from; i < from + count; ++i) {
            sum += perThrow[i];
        }
        return static_cast<double>(sum) / static_cast<double>(count);
    };
    state.counters["allocations_per_bomb_first10"] = average(0, 10);
    state.counters["allocations_per_bomb_last10"] = average(perThrow.size() - 10, 10);
    state.counters["bombs_gone"] = static_cast<double>(exploded) / static_cast<double>(state.iterations());
    state.counters["agent_dead"] = dead ? 1.0 : 0.0;
}
BENCHMARK(BM_BombsOverAMinute)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
