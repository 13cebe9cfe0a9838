// Unloading a scene of many flat objects: the cost must grow linearly with their number.
#include <benchmark/benchmark.h>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace {

class Idle : public engine::Component {
    ENGINE_TYPE_INLINE(Idle, engine::Component)

public:
    void OnUpdate() override {}
};

// range(0) root objects, each with one updated component, in the active scene; the figure is the frame
// that unloads the scene.
void BM_UnloadFlatScene(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Log::setConsoleEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        engine::Runtime rt;
        for (int i = 0; i < count; ++i) {
            rt.createObject("o")->addComponent<Idle>();
        }
        rt.step(1.0 / 60);
        rt.unloadSceneAsync(rt.activeScene());
        state.ResumeTiming();
        rt.step(1.0 / 60);
        benchmark::DoNotOptimize(rt.loadedSceneCount()); // the runtime left to destroy is empty
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UnloadFlatScene)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
