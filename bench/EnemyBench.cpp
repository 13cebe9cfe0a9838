// Six gunmen firing at the player's agent, headless with every frame system of the game: the cost and heap
// use of a frame over a simulated minute in which bullets and muzzle flashes are cloned and destroyed all
// along, the first ten seconds against the last ten, and the cost of a steady firing frame.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "../tests/support/AgentFixture.h"
#include "../tests/support/EnemyFixture.h"
#include "AllocationCounter.h"
#include "engine/core/base/Log.h"
#include "engine/core/data/Files.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/LayerNames.h"
#include "game/GameSystems.h"
#include "game/GameTypes.h"
#include "game/Gameplay/Enemy/Bullet.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kMinuteFrames = 3600;
constexpr int kTenSecondFrames = 600;
constexpr int kEnemies = 6;

// An app data folder of its own holding the bullet, muzzle flash and bomb templates, removed at exit.
void useEnemyFolder() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    std::string pattern = (std::filesystem::temp_directory_path() / "rollbomb-enemybench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    static std::filesystem::path folder = pattern;
    const std::filesystem::path templates = folder / "templates";
    engine::Files::writeAtomic(templates / (std::string(agent_fixture::kBombTemplate) + ".json"),
                               agent_fixture::bombTemplateJson());
    engine::Files::writeAtomic(templates / (std::string(enemy_fixture::kBulletTemplate) + ".json"),
                               enemy_fixture::bulletTemplateJson());
    engine::Files::writeAtomic(templates / (std::string(enemy_fixture::kFlashTemplate) + ".json"),
                               enemy_fixture::flashTemplateJson());
    engine::Files::setAppDataPath(folder);
    engine::Files::setPersistentDataPath(folder);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The agent at the origin, made unkillable and unmovable by hits so the shooting goes on, and six enemies
// in an arc 8 m in front of it, every one always trying to fire.
struct EnemyScene {
    EnemyScene() {
        useEnemyFolder();
        engine::LayerNames::reset();
        enemy_fixture::useLayers();
        game::registerSystems(rt);
        game::registerGameTypes();
        agent_fixture::buildFloor(rt);
        agent = agent_fixture::buildAgent(rt, glm::vec3(0.0f), [](Gameplay::AgentController& a) {
            a.fullHealth = 1e6f; // still exact to a tenth, so the damage taken adds up
            a.movement->bulletPushBackForce = 0.0f;
        });
        enemy_fixture::addTorso(rt, agent);
        for (int i = 0; i < kEnemies; ++i) {
            const float x = -5.0f + 2.0f * static_cast<float>(i);
            enemies.push_back(enemy_fixture::buildEnemy(rt, {x, 0.0f, 8.0f},
                                                        [](Gameplay::EnemyController& e, Gameplay::Gun& gun) {
                                                            e.attackDistance = 20.0f;
                                                            e.shootChance = 1.0f;
                                                            gun.spreadRadius = 0.2f;
                                                        }));
        }
        for (auto& e : enemies) {
            e.enemy->OnGameBegin();
        }
    }
    ~EnemyScene() { engine::LayerNames::reset(); }

    size_t bullets() const { return rt.findAll<Gameplay::Bullet>().size(); }

    engine::LogCapture quiet;
    engine::Runtime rt;
    agent_fixture::AgentScene agent;
    std::vector<enemy_fixture::EnemyScene> enemies;
};

// A simulated minute of firing: the CPU time and heap use per frame of its first and last ten seconds.
void BM_EnemiesFiringForAMinute(benchmark::State& state) {
    std::vector<double> cpu(kMinuteFrames, 0.0);
    std::vector<long long> allocations(kMinuteFrames, 0);
    size_t bulletsAtEnd = 0;
    float damageTaken = 0.0f;
    for (auto _ : state) {
        EnemyScene s;
        for (int f = 0; f < kMinuteFrames; ++f) {
            const double before = threadCpuSeconds();
            alloc_counter::start();
            s.rt.step(kFrame);
            allocations[static_cast<size_t>(f)] = alloc_counter::stop();
            cpu[static_cast<size_t>(f)] = threadCpuSeconds() - before;
        }
        bulletsAtEnd = s.bullets();
        damageTaken = s.agent.agent->fullHealth - s.agent.agent->health;
    }
    auto mean = [](const auto& values, size_t from, size_t count) {
        double sum = 0.0;
        for (size_t i = from; i < from + count; ++i) {
            sum += static_cast<double>(values[i]);
        }
        return sum / static_cast<double>(count);
    };
    const size_t lastTen = kMinuteFrames - kTenSecondFrames;
    state.counters["cpu_us_per_frame_first10s"] = mean(cpu, 0, kTenSecondFrames) * 1e6;
    state.counters["cpu_us_per_frame_last10s"] = mean(cpu, lastTen, kTenSecondFrames) * 1e6;
    state.counters["allocations_per_frame_first10s"] = mean(allocations, 0, kTenSecondFrames);
    state.counters["allocations_per_frame_last10s"] = mean(allocations, lastTen, kTenSecondFrames);
    state.counters["bullets_alive_at_end"] = static_cast<double>(bulletsAtEnd);
    state.counters["damage_taken"] = static_cast<double>(damageTaken);
}
BENCHMARK(BM_EnemiesFiringForAMinute)->Iterations(1)->Unit(benchmark::kMillisecond);

// Frames once the firing has settled into its rhythm (ten seconds in).
void BM_EnemiesFiringFrame(benchmark::State& state) {
    EnemyScene s;
    for (int f = 0; f < kTenSecondFrames; ++f) {
        s.rt.step(kFrame);
    }
    alloc_counter::measureFrames(state, [&s] { s.rt.step(kFrame); });
    state.counters["bullets_alive"] = static_cast<double>(s.bullets());
}
BENCHMARK(BM_EnemiesFiringFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
