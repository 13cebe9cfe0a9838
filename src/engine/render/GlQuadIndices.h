#pragma once

#include <cstdint>

namespace engine {

// The element buffer of a vertex array that draws quads of four vertices each (left-bottom,
// right-bottom, right-top, left-top) as two triangles (private to the GL backend). It grows, by
// doubling, to the most quads drawn at once and is kept. Needs the backend's GL context to be current.
class GlQuadIndices {
public:
    GlQuadIndices() = default;
    ~GlQuadIndices();
    GlQuadIndices(const GlQuadIndices&) = delete;
    GlQuadIndices& operator=(const GlQuadIndices&) = delete;

    // Made for `vao`, which keeps it as its element buffer, with room for `quads`.
    void create(unsigned int vao, uint32_t quads);
    // Makes room for `quads`; allocates only when it grows.
    void reserve(uint32_t quads);

private:
    unsigned int vao_ = 0;
    unsigned int buffer_ = 0;
    uint32_t capacity_ = 0;
};

} // namespace engine
