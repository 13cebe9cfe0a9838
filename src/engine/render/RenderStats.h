#pragma once

#include <cstdint>

#include "engine/core/objects/DataAsset.h"

namespace engine {

// What the renderer did in the last frame it drew. The renderer registers one under the name
// "RenderStats" when it starts, so scripts and the console read it (`print RenderStats.drawCalls`).
// Read-only to data, scripts and the console.
class RenderStats : public DataAsset {
    ENGINE_TYPE(RenderStats, DataAsset)

public:
    int32_t drawCalls = 0;
    int32_t overlayDrawCalls = 0; // of drawCalls, those of the layers drawn over the scene (the UI)
    int64_t triangles = 0;
    int32_t cameras = 0;
    float frameMilliseconds = 0.0f; // CPU time of the render phase, real milliseconds
    int64_t framesDrawn = 0;

    // Measurements of the drawing, real time among them: not the game's state.
    bool partOfGameState() const override { return false; }

private:
    static void describe(TypeBuilder<RenderStats>& t);
};

} // namespace engine
