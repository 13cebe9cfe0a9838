#pragma once

#include <cstdint>
#include <string>

#include <glm/mat4x4.hpp>

#include "engine/render/GlQuadIndices.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// The GL backend's drawing of geometry built on the CPU each frame (private to the backend): particles
// as quads and trails as strips, world-space vertices with a colour each, unlit, both faces. The vertex
// buffer is refilled for every draw; the quads' index buffer grows to the most quads drawn at once and is
// kept. Needs the backend's GL context to be current in every call.
class GlDynamicDrawer {
public:
    GlDynamicDrawer() = default;
    ~GlDynamicDrawer();
    GlDynamicDrawer(const GlDynamicDrawer&) = delete;
    GlDynamicDrawer& operator=(const GlDynamicDrawer&) = delete;

    // False and `error` set when its program does not build.
    bool create(std::string& error);
    // Sets its own program, blending, depth writes and culling (back on after); the caller rebinds its
    // program afterwards.
    // `texture` is the GL texture the item samples (the backend's white one for none).
    void draw(const DynamicDraw& item, const glm::mat4& viewProjection, unsigned int texture);

private:
    unsigned int program_ = 0;
    int viewProjection_ = -1;
    int tint_ = -1;
    int strip_ = -1;
    unsigned int vao_ = 0;
    unsigned int vertices_ = 0;
    GlQuadIndices quadIndices_;
};

} // namespace engine
