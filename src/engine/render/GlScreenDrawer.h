#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/GlQuadIndices.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// The GL backend's drawing of the UI over the frame (private to the backend): quads in drawable pixels,
// mapped to clip space by the picture's size, textured (v counted down from the picture's top row) and
// tinted by their vertex colour, alpha-blended, without depth, cut to the draw's clip rectangle by the
// scissor. One streaming vertex buffer is reused; it and the quads' index buffer grow to the largest
// draw and are kept, so a steady frame allocates nothing. Its sampler filters linearly without mipmaps
// and clamps, so neighbours in an atlas page never bleed in. Needs the backend's GL context to be current.
class GlScreenDrawer {
public:
    GlScreenDrawer() = default;
    ~GlScreenDrawer();
    GlScreenDrawer(const GlScreenDrawer&) = delete;
    GlScreenDrawer& operator=(const GlScreenDrawer&) = delete;

    // False and `error` set when its program does not build.
    bool create(std::string& error);
    // Draws into the bound framebuffer of `pixels`, with `texture` (a GL name) on unit 0. Leaves depth
    // testing and culling on, blending and the scissor off, as passes expect.
    void draw(const ScreenDraw& item, glm::ivec2 pixels, unsigned int texture);

private:
    unsigned int program_ = 0;
    int screen_ = -1;
    unsigned int vao_ = 0;
    unsigned int vertices_ = 0;
    GlQuadIndices quadIndices_;
    unsigned int sampler_ = 0;
    uint32_t vertexCapacity_ = 0;
};

} // namespace engine
