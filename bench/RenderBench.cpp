// The renderer's CPU cost of a frame of 500 mesh renderers (casting shadows) and 10 particle systems, and the
// heap allocations of such a steady frame, with the null backend and (when a GL context can be made here)
// with GL offscreen.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "OffscreenWindow.h"
#include "engine/core/data/Assets.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Material.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Renderer.h"

namespace {

constexpr int kRenderers = 500;
constexpr int kSystems = 10;

// A scene of boxes and spheres in a 25 x 20 grid (a tenth of them transparent), and particle systems of
// about 100 live particles each, warmed up until their counts are steady.
struct Scene {
    engine::Runtime rt;
    engine::Renderer& renderer;

    explicit Scene(bool gl) : renderer(rt.addSystem<engine::Renderer>()) {
        if (gl) {
            std::string error;
            auto backend = engine::GlRenderBackend::create(error);
            if (backend) {
                renderer.setBackend(std::move(backend));
                renderer.setTargetSize({540, 960});
            }
        }
        engine::SceneObject* eye = rt.createObject("Main Camera of the level");
        eye->transform().setLocalPosition({0, 8, -20});
        eye->transform().setLocalEulerAngles({20, 0, 0});
        eye->addComponent<engine::Camera>();
        // The levels' light casts shadows, so the frame has a shadow pass too.
        rt.createObject("Sun")->addComponent<engine::Light>()->shadows = true;
        engine::Material* solid = rt.assets().add<engine::Material>("Solid");
        engine::Material* glass = rt.assets().add<engine::Material>("Glass");
        glass->setRenderQueue(engine::RenderQueue::Transparent);
        glass->setColor("_Color", {1, 1, 1, 0.5f});
        for (int i = 0; i < kRenderers; ++i) {
            engine::SceneObject* o =
                rt.createObject("A prop with a long descriptive name " + std::to_string(i));
            o->transform().setLocalPosition(
                {static_cast<float>(i % 25) - 12.0f, 0, static_cast<float>(i / 25)});
            auto* r = o->addComponent<engine::MeshRenderer>();
            r->mesh.name = i % 2 ? "Cube" : "Sphere";
            r->material = i % 10 == 0 ? glass : solid;
        }
        for (int i = 0; i < kSystems; ++i) {
            engine::SceneObject* o = rt.createObject("Particle system with a long name " + std::to_string(i));
            o->setActive(false);
            o->transform().setLocalPosition({static_cast<float>(i) * 2.0f - 9.0f, 1, 5});
            auto* p = o->addComponent<engine::ParticleSystem>();
            p->rateOverTime = 50;
            p->startLifetime = 2;
            p->startSize = 0.2f;
            p->randomSeed = i + 1;
            p->material = glass;
            o->setActive(true);
        }
        for (int i = 0; i < 180; ++i) {
            rt.step(1.0 / 60);
        }
    }
};

void frames(benchmark::State& state, bool gl, bool drawOnly) {
    std::unique_ptr<engine::Window> window;
    if (!openBenchWindow(state, gl, window)) {
        return;
    }
    Scene scene(gl);
    for (auto _ : state) {
        if (drawOnly) {
            scene.renderer.drawFrame();
        } else {
            scene.rt.step(1.0 / 60);
        }
    }
    state.counters["draw_calls"] = scene.renderer.stats().drawCalls;
}

// Only the renderer's work: queueing, sorting, building the particles' quads, and the backend's calls.
void BM_SubmitFrame_Null(benchmark::State& state) {
    frames(state, false, true);
}
BENCHMARK(BM_SubmitFrame_Null)->Unit(benchmark::kMicrosecond);

// A whole frame: the particles' simulation as well.
void BM_WholeFrame_Null(benchmark::State& state) {
    frames(state, false, false);
}
BENCHMARK(BM_WholeFrame_Null)->Unit(benchmark::kMicrosecond);

// The same submission to GL (Mesa's software driver here): the CPU time includes the driver's.
void BM_SubmitFrame_Gl(benchmark::State& state) {
    frames(state, true, true);
}
BENCHMARK(BM_SubmitFrame_Gl)->Unit(benchmark::kMicrosecond);

// Heap allocations of a steady frame with rendering on; the target is zero.
void allocations(benchmark::State& state, bool gl) {
    std::unique_ptr<engine::Window> window;
    if (!openBenchWindow(state, gl, window)) {
        return;
    }
    Scene scene(gl);
    long long count = 0;
    long long frameCount = 0;
    for (auto _ : state) {
        alloc_counter::start();
        scene.rt.step(1.0 / 60);
        count += alloc_counter::stop();
        ++frameCount;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(count) / static_cast<double>(frameCount);
}

void BM_SteadyFrameAllocations_Null(benchmark::State& state) {
    allocations(state, false);
}
BENCHMARK(BM_SteadyFrameAllocations_Null);

void BM_SteadyFrameAllocations_Gl(benchmark::State& state) {
    allocations(state, true);
}
BENCHMARK(BM_SteadyFrameAllocations_Gl);

} // namespace

BENCHMARK_MAIN();
