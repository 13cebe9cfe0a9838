#pragma once

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/platform/Window.h"

// The GL context of a bench that draws: an offscreen portrait window when `gl` is set, nothing
// otherwise. False, and the bench skipped with the reason, when no context can be made here.
inline bool openBenchWindow(benchmark::State& state, bool gl, std::unique_ptr<engine::Window>& window) {
    if (!gl) {
        return true;
    }
    engine::Window::Settings settings;
    settings.points = {540, 960};
    settings.offscreen = true;
    std::string error;
    window = engine::Window::open(settings, error);
    if (!window) {
        state.SkipWithError(("no GL context here: " + error).c_str());
        return false;
    }
    return true;
}
