// Frame dispatch cost and heap use of a steady frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/tween/Tweens.h"

namespace {

class EmptyUpdate : public engine::Component {
    ENGINE_TYPE_INLINE(EmptyUpdate, engine::Component)

public:
    void OnUpdate() override {}
};

class Ticker : public engine::Component {
    ENGINE_TYPE_INLINE(Ticker, engine::Component)

public:
    int ticks = 0;
    void OnUpdate() override { ++ticks; }
    void OnStart() override { startRoutine(Loop()); }
    engine::Routine Loop() {
        for (;;) {
            co_await engine::wait::Frame{};
            co_await engine::wait::Seconds{0.05f};
            co_await engine::wait::EndOfFrame{};
        }
    }
};

// 10,000 enabled components with an empty per-frame callback; the figure is per component per frame.
void BM_FrameDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Runtime rt;
    for (int i = 0; i < count; ++i) {
        rt.createObject("o")->addComponent<EmptyUpdate>();
    }
    rt.step(1.0 / 60);
    for (auto _ : state) {
        rt.step(1.0 / 60);
    }
    // items_per_second is components per second: 1e9 / it is the cost per component in ns.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000);

// A steady frame: no spawns, no new routines, no new tweens (but running ones). Reports heap
// allocations per frame; the target is zero.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    engine::Runtime rt;
    auto& tweens = rt.addSystem<engine::Tweens>();
    for (int i = 0; i < 1000; ++i) {
        engine::SceneObject* o = rt.createObject("t");
        o->addComponent<Ticker>();
        if (i % 4 == 0) {
            tweens.moveTo(o->transform(), glm::vec3(1, 2, 3), 0.5f).setLoops(-1, engine::LoopType::Yoyo);
        }
    }
    for (int i = 0; i < 10; ++i) {
        rt.step(1.0 / 60);
    }
    alloc_counter::measureFrames(state, [&] { rt.step(1.0 / 60); });
}
BENCHMARK(BM_SteadyFrameAllocations);

} // namespace

BENCHMARK_MAIN();
