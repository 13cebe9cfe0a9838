/*
 * Draws UI batches of textured, tinted quads over the picture. create() builds the program, a
 * vertex array over one streaming buffer, the shared quad indices and a sampler, and has to
 * succeed before draw() is used. Each draw() picks the coordinate space, sets blending and the
 * scissor, uploads its vertices and issues one indexed call. It then puts back the depth, culling,
 * blend and scissor state that later passes rely on.
 */
#include "engine/render/GlScreenDrawer.h"

#include <algorithm>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include <GLES3/gl3.h>

#include "engine/render/GlBlend.h"
#include "engine/render/GlProgram.h"

namespace engine {

namespace {

// Maps 0..uScreen to -1..1 on both axes: x 200 in a space 800 wide gives 0.25 * 2 - 1 = -0.5.
// Position y is not flipped, so y 0 lands on the bottom edge of clip space.
const char* kScreenVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    // Textures are uploaded bottom row first, so v down from the top is 1 - t.
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kScreenFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUv) * vColor;
}
)";

} // namespace

// The names stay 0 until create() makes them, so a drawer whose program failed deletes nothing
// here. The buffer is made right after the vertex array, so one test covers both.
GlScreenDrawer::~GlScreenDrawer() {
    if (program_) {
        glDeleteProgram(program_);
    }
    if (vao_) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vertices_);
    }
    if (sampler_) {
        glDeleteSamplers(1, &sampler_);
    }
}

bool GlScreenDrawer::create(std::string& error) {
    std::string log;
    program_ = GlProgram::build(kScreenVertexShader, kScreenFragmentShader,
                                {{0, "aPosition"}, {1, "aUv"}, {2, "aColor"}}, log);
    if (!program_) {
        error = "the UI shader does not compile: " + log;
        return false;
    }
    screen_ = glGetUniformLocation(program_, "uScreen");
    // glUniform1i writes to the program in use, so it is bound first. The unit never changes, so
    // setting it once is enough.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glUseProgram(0);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    // Each attribute pointer records the buffer bound at that moment, so the buffer is bound
    // before them. draw() may resize its storage later, but the name stays the same and the
    // pointers stay valid.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    const auto stride = static_cast<GLsizei>(sizeof(ScreenVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ScreenVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ScreenVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ScreenVertex, color)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The index buffer binding is part of the vertex array's state, which is why draw() binds only
    // the vertex array before glDrawElements.
    quadIndices_.create(vao_, 1024);

    glGenSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void GlScreenDrawer::draw(const ScreenDraw& item, glm::ivec2 pixels, unsigned int texture) {
    // Left-over vertices are dropped: 10 vertices make 2 quads and only 8 are uploaded. Fewer than
    // four return before any GL state is touched.
    const uint32_t quads = item.vertexCount / 4;
    if (quads == 0) {
        return;
    }
    quadIndices_.reserve(quads);
    glUseProgram(program_);
    const glm::vec2 drawable(pixels);
    // Vertices and clip are in the item's own screen space when both its sides are positive, else
    // in drawable pixels.
    const glm::vec2 space = item.screen.x > 0.0f && item.screen.y > 0.0f ? item.screen : drawable;
    glUniform2f(screen_, space.x, space.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    GlBlend::alphaOver();
    // A clip width of zero or less means no clipping. The rectangle is scaled to pixels and
    // rounded outward, so partly covered pixels are kept: at scale 2.5, x 11 and width 10 span
    // 27.5 to 52.5, giving 27 to 53. A negative height counts as 0, since glScissor rejects
    // negative sizes.
    if (item.clip.z > 0) {
        glEnable(GL_SCISSOR_TEST);
        const glm::vec2 scale = drawable / space;
        const glm::vec2 from = glm::floor(glm::vec2(item.clip.x, item.clip.y) * scale);
        const glm::vec2 to =
            glm::ceil(glm::vec2(item.clip.x + item.clip.z, item.clip.y + std::max(item.clip.w, 0)) * scale);
        glScissor(static_cast<GLint>(from.x), static_cast<GLint>(from.y), static_cast<GLsizei>(to.x - from.x),
                  static_cast<GLsizei>(to.y - from.y));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindSampler(0, sampler_);

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    const auto bytes = static_cast<GLsizeiptr>(quads * 4 * sizeof(ScreenVertex));
    // Grows to at least double, so slowly rising sizes do not reallocate each time: a capacity of
    // 400 asked for 404 becomes 800. The storage is made empty and filled below.
    if (quads * 4 > vertexCapacity_) {
        vertexCapacity_ = std::max(quads * 4, vertexCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(ScreenVertex)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, item.vertices);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);

    // A bound sampler overrides the parameters of whatever texture is on its unit, so it must not
    // stay for later draws.
    glBindSampler(0, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

} // namespace engine
