// Cost and heap use of stepping 1,000 running tweens.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace {

// Endless tweens of the common kinds, one object each.
void startTweens(engine::Runtime& rt, int count) {
    engine::Tweens& tw = engine::Tweens::of(rt);
    for (int i = 0; i < count; ++i) {
        engine::Transform& t = rt.createObject("tweened")->transform();
        engine::Tween tween;
        switch (i % 4) {
        case 0:
            tween = tw.moveTo(t, {1.0f, 2.0f, 3.0f}, 1.0f);
            break;
        case 1:
            tween = tw.scaleTo(t, {2.0f, 2.0f, 2.0f}, 0.7f).setEase(engine::Ease::OutBack);
            break;
        case 2:
            tween = tw.rotateLocalTo(t, {0.0f, 170.0f, 0.0f}, 1.3f).setEase(engine::Ease::InOutSine);
            break;
        default:
            tween = tw.shakePosition(t, {0.5f, 0.5f, 0.5f}, 0.9f);
            break;
        }
        tween.setLoops(-1, engine::LoopType::Yoyo);
    }
}

// The tween phase alone; items_per_second is tweens stepped per second. Reports heap allocations per step.
void BM_StepRunningTweens(benchmark::State& state) {
    engine::Runtime rt;
    rt.addSystem<engine::Tweens>();
    const auto count = static_cast<int>(state.range(0));
    startTweens(rt, count);
    rt.step(1.0 / 60.0); // the phase reads this frame's delta
    engine::Tweens& tw = engine::Tweens::of(rt);
    alloc_counter::start();
    for (auto _ : state) {
        tw.onPhase(engine::FramePhase::Tweens);
    }
    const long long allocations = alloc_counter::stop();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["allocations_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StepRunningTweens)->Arg(1000);

// Whole frames of a runtime whose only work is the tweens.
void BM_FramesWithRunningTweens(benchmark::State& state) {
    engine::Runtime rt;
    rt.addSystem<engine::Tweens>();
    const auto count = static_cast<int>(state.range(0));
    startTweens(rt, count);
    for (auto _ : state) {
        rt.step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FramesWithRunningTweens)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
