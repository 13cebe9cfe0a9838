/*
 * Fills an element buffer with the index pattern that draws four-vertex quads as two triangles;
 * create ties the buffer to a vertex array and reserve refills it when more quads are needed.
 */
#include "engine/render/GlQuadIndices.h"

#include <algorithm>
#include <vector>

#include <GLES3/gl3.h>

namespace engine {

GlQuadIndices::~GlQuadIndices() {
    if (buffer_) {
        glDeleteBuffers(1, &buffer_);
    }
}

void GlQuadIndices::create(unsigned int vao, uint32_t quads) {
    vao_ = vao;
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_);
    glBindVertexArray(0);
    reserve(quads);
}

void GlQuadIndices::reserve(uint32_t quads) {
    if (quads <= capacity_) {
        return;
    }
    // Doubling keeps slowly growing counts from refilling each time: with room for 100, asking for
    // 101 gives 200.
    capacity_ = std::max(quads, capacity_ * 2);
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(capacity_) * 6);
    for (uint32_t q = 0; q < capacity_; ++q) {
        // Quad 2 starts at vertex 8 and gives 8, 9, 10, 8, 10, 11.
        const uint32_t v = q * 4;
        indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    // The element buffer binding belongs to the vertex array.
    glBindVertexArray(vao_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

} // namespace engine
