// The cost of our trigonometric functions (engine::Trig, which the program's sinf and the rest are)
// against the desktop C library's own, looked up in libm, on 1024 arguments spread over [-4, 4]
// (the angles the game and Bullet pass; asin and acos over [-1, 1]).
#include <benchmark/benchmark.h>

#include "engine/core/base/portable/Trig.h"

#include <dlfcn.h>

#include <cstring>
#include <vector>

namespace {

// Returns 1024 evenly spaced values from low up to, but not including, high, in a scrambled order
// that is the same on every call.
std::vector<float> spread(float low, float high) {
    std::vector<float> values(1024);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // 617 is odd, so modulo 1024 it reaches each step exactly once; over [-4, 4], i = 1 gives
        // -4 + 8 * 617 / 1024 = 0.82 and i = 2 wraps to step 210, -2.36. The divisor must stay
        // equal to the vector's size.
        values[i] = low + (high - low) * static_cast<float>((i * 617) % values.size()) / 1024.0f;
    }
    return values;
}

template <class Function> Function fromLibm(const char* name) {
    // Opened once per Function type and never closed, so the returned pointers stay valid. Looking
    // up through this handle finds libm's definition even where the program defines the same name.
    static void* library = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    void* symbol = dlsym(library, name);
    Function function;
    // Copies the bits because standard C++ does not guarantee a cast from an object pointer to a
    // function pointer.
    std::memcpy(&function, &symbol, sizeof function);
    return function;
}

void run(benchmark::State& state, float (*function)(float), float low, float high) {
    const std::vector<float> values = spread(low, high);
    for (auto _ : state) {
        for (const float v : values) {
            benchmark::DoNotOptimize(function(v));
        }
    }
    // One iteration is a pass over all the values, so the time shown is for 1024 calls, while
    // items per second counts single calls.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void runAtan2(benchmark::State& state, float (*function)(float, float)) {
    const std::vector<float> ys = spread(-4.0f, 4.0f);
    const std::vector<float> xs = spread(-3.0f, 5.0f);
    for (auto _ : state) {
        for (std::size_t i = 0; i < ys.size(); ++i) {
            // With plain xs[i] every pair would satisfy x = y + 1 and miss the quadrant of
            // positive y and negative x. The odd stride 31 still uses each x once per pass.
            benchmark::DoNotOptimize(function(ys[i], xs[(i * 31) % xs.size()]));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ys.size()));
}

} // namespace

// The captureless lambda converts to a function pointer, so both sides are called through a
// pointer in the same loop.
BENCHMARK_CAPTURE(
    run, sinf_ours, [](float x) { return engine::Trig::sin(x); }, -4.0f, 4.0f);
BENCHMARK_CAPTURE(run, sinf_libm, fromLibm<float (*)(float)>("sinf"), -4.0f, 4.0f);
BENCHMARK_CAPTURE(
    run, cosf_ours, [](float x) { return engine::Trig::cos(x); }, -4.0f, 4.0f);
BENCHMARK_CAPTURE(run, cosf_libm, fromLibm<float (*)(float)>("cosf"), -4.0f, 4.0f);
BENCHMARK_CAPTURE(
    run, tanf_ours, [](float x) { return engine::Trig::tan(x); }, -4.0f, 4.0f);
BENCHMARK_CAPTURE(run, tanf_libm, fromLibm<float (*)(float)>("tanf"), -4.0f, 4.0f);
// The arguments run from -1 to about 0.998, inside the domain of asin and acos.
BENCHMARK_CAPTURE(
    run, asinf_ours, [](float x) { return engine::Trig::asin(x); }, -1.0f, 1.0f);
BENCHMARK_CAPTURE(run, asinf_libm, fromLibm<float (*)(float)>("asinf"), -1.0f, 1.0f);
BENCHMARK_CAPTURE(
    run, acosf_ours, [](float x) { return engine::Trig::acos(x); }, -1.0f, 1.0f);
BENCHMARK_CAPTURE(run, acosf_libm, fromLibm<float (*)(float)>("acosf"), -1.0f, 1.0f);
BENCHMARK_CAPTURE(
    run, atanf_ours, [](float x) { return engine::Trig::atan(x); }, -4.0f, 4.0f);
BENCHMARK_CAPTURE(run, atanf_libm, fromLibm<float (*)(float)>("atanf"), -4.0f, 4.0f);
BENCHMARK_CAPTURE(runAtan2, atan2f_ours, [](float y, float x) { return engine::Trig::atan2(y, x); });
BENCHMARK_CAPTURE(runAtan2, atan2f_libm, fromLibm<float (*)(float, float)>("atan2f"));

BENCHMARK_MAIN();
