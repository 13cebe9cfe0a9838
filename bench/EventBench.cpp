// Cost and heap use of raising an event to a few handlers of each kind.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/base/Event.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace {

class BenchListener : public engine::Component {
    ENGINE_TYPE_INLINE(BenchListener, engine::Component)

public:
    void Heard(int value) { sum += value; }
    long long sum = 0;
};

// Member handlers of engine objects plus one connected handler; items_per_second is handlers called per
// second. Reports heap allocations per raise.
void BM_RaiseEvent(benchmark::State& state) {
    engine::Runtime rt;
    engine::Event<int> event{"bench event"};
    const auto owners = static_cast<int>(state.range(0));
    for (int i = 0; i < owners; ++i) {
        event.subscribe(rt.createObject("listener")->addComponent<BenchListener>(), &BenchListener::Heard);
    }
    long long connected = 0;
    engine::Connection connection = event.connect([&connected](int value) { connected += value; });
    alloc_counter::start();
    for (auto _ : state) {
        event.raise(1);
    }
    const long long allocations = alloc_counter::stop();
    benchmark::DoNotOptimize(connected);
    state.SetItemsProcessed(state.iterations() * (owners + 1));
    state.counters["allocations_per_raise"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaiseEvent)->Arg(3)->Arg(16);

} // namespace

BENCHMARK_MAIN();
