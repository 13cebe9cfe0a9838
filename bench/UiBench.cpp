// The UI's cost of a HUD-like screen (20 images, 8 labels) in a steady frame, and with one label's text
// changing every frame, with the heap allocations of such frames; the null backend, and GL offscreen
// when a context can be made here.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "OffscreenWindow.h"
#include "engine/core/data/Files.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace {

constexpr int kImages = 20;
constexpr int kLabels = 8;

struct Hud {
    engine::Runtime rt;
    engine::Input& input;
    engine::Renderer& renderer;
    engine::UiSystem& ui;
    engine::UiText* changing = nullptr;

    explicit Hud(bool gl)
        : input(rt.addSystem<engine::Input>()), renderer(rt.addSystem<engine::Renderer>()),
          ui(rt.addSystem<engine::UiSystem>()) {
        engine::Files::setAppDataPath(std::filesystem::path(ROLLBOMB_SOURCE_DIR) / "assets");
        if (gl) {
            std::string error;
            if (auto backend = engine::GlRenderBackend::create(error)) {
                renderer.setBackend(std::move(backend));
            }
        }
        input.setScreenSize({540, 960});
        renderer.setTargetSize({540, 960});
        rt.createObject("Camera")->addComponent<engine::Camera>();
        engine::SceneObject* root = rt.createObject("HUD");
        root->addComponent<engine::UiRect>();
        root->addComponent<engine::Canvas>();
        for (int i = 0; i < kImages; ++i) {
            auto* image =
                element(*root, "Image " + std::to_string(i), {float(i % 5) * 200 - 400, float(i / 5) * 200})
                    .sceneObject()
                    .addComponent<engine::UiImage>();
            switch (i % 4) {
            case 0:
                break; // plain colour
            case 1:
                image->sprite = "Items/BallClassic_Thumb.png";
                break;
            case 2:
                image->sprite = "Items/TrailFlame_Thumb.png";
                image->type = engine::ImageType::Sliced;
                image->border = {8, 8, 8, 8};
                break;
            default:
                image->type = engine::ImageType::Filled;
                image->fillMethod = engine::FillMethod::Radial;
                image->setFillAmount(0.6f);
                break;
            }
        }
        for (int i = 0; i < kLabels; ++i) {
            auto* label = element(*root, "Label " + std::to_string(i), {0, float(i) * 100 - 800})
                              .sceneObject()
                              .addComponent<engine::UiText>();
            label->setText("Coins 1234 Level " + std::to_string(i));
            label->fontSize = 40;
            changing = label;
        }
        for (int i = 0; i < 30; ++i) {
            rt.step(1.0 / 60);
        }
    }

    engine::UiRect& element(engine::SceneObject& parent, const std::string& name, glm::vec2 position) {
        engine::SceneObject* o = rt.createObject(name);
        o->transform().setParent(&parent.transform(), false);
        auto* r = o->addComponent<engine::UiRect>();
        r->sizeDelta = {180, 80};
        r->setAnchoredPosition(position);
        return *r;
    }
};

// Frames of the HUD; with `changeText`, one label shows a new number every frame (the numbers are made
// beforehand, so only the UI's own allocations are counted).
void frames(benchmark::State& state, bool gl, bool changeText) {
    std::unique_ptr<engine::Window> window;
    if (!openBenchWindow(state, gl, window)) {
        return;
    }
    Hud hud(gl);
    std::vector<std::string> texts;
    for (int i = 0; i < 100; ++i) {
        texts.push_back("Coins " + std::to_string(1000 + i * 7));
    }
    // Every digit's glyph is in the atlas before counting starts.
    for (const std::string& t : texts) {
        hud.changing->setText(t);
        hud.rt.step(1.0 / 60);
    }
    long long allocations = 0;
    long long count = 0;
    size_t next = 0;
    for (auto _ : state) {
        if (changeText) {
            hud.changing->setText(texts[next]);
            next = (next + 1) % texts.size();
        }
        alloc_counter::start();
        hud.rt.step(1.0 / 60);
        allocations += alloc_counter::stop();
        ++count;
    }
    state.counters["draw_calls"] = hud.ui.lastDrawCalls();
    state.counters["allocations_per_frame"] =
        count ? static_cast<double>(allocations) / static_cast<double>(count) : 0;
}

void BM_UiSteadyFrame_Null(benchmark::State& state) {
    frames(state, false, false);
}
BENCHMARK(BM_UiSteadyFrame_Null)->Unit(benchmark::kMicrosecond);

void BM_UiLabelChangePerFrame_Null(benchmark::State& state) {
    frames(state, false, true);
}
BENCHMARK(BM_UiLabelChangePerFrame_Null)->Unit(benchmark::kMicrosecond);

// The same frames drawn with GL (Mesa's software driver here): the CPU time includes the driver's.
void BM_UiSteadyFrame_Gl(benchmark::State& state) {
    frames(state, true, false);
}
BENCHMARK(BM_UiSteadyFrame_Gl)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
