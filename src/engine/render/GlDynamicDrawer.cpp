/*
 * Draws coloured vertices supplied anew with each call, either as separate quads or as one
 * triangle strip. create must succeed before the first draw: it builds the program, looks up the
 * uniforms and records the vertex layout in a vertex array. Each draw then sets the uniforms and
 * state, refills the one vertex buffer and issues a single call, indexed for quads and unindexed
 * for strips. Both shapes share the program, which derives texture coordinates from the vertex
 * number, so the vertices carry none.
 */
#include "engine/render/GlDynamicDrawer.h"

#include <vector>

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlBlend.h"
#include "engine/render/GlProgram.h"

namespace engine {

namespace {

// In an indexed draw gl_VertexID is the index value, so each quad's four vertices must start at a
// multiple of 4. Vertex 6 of a quad draw is corner 2 and gets UV (1, 1); vertex 5 of a strip gets
// (1, 0.5).
const char* kDynamicVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform bool uStrip;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    // Quads come as left-bottom, right-bottom, right-top, left-top; strips alternate their two sides.
    int corner = gl_VertexID % 4;
    vUv = uStrip ? vec2(float(gl_VertexID % 2), 0.5)
                 : vec2(corner == 1 || corner == 2 ? 1.0 : 0.0, corner >= 2 ? 1.0 : 0.0);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kDynamicFragmentShader = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uTint;
uniform sampler2D uMainTex;
out vec4 oColor;
void main() {
    oColor = vColor * uTint * texture(uMainTex, vUv);
}
)";

} // namespace

GlDynamicDrawer::~GlDynamicDrawer() {
    if (program_) {
        glDeleteProgram(program_);
    }
    if (vao_) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vertices_);
    }
}

bool GlDynamicDrawer::create(std::string& error) {
    std::string log;
    program_ = GlProgram::build(kDynamicVertexShader, kDynamicFragmentShader,
                                {{0, "aPosition"}, {1, "aColor"}}, log);
    if (!program_) {
        error = "the particle shader does not compile: " + log;
        return false;
    }
    viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    tint_ = glGetUniformLocation(program_, "uTint");
    strip_ = glGetUniformLocation(program_, "uStrip");
    // glUniform1i writes to the current program, so it has to be in use here. The sampler keeps
    // unit 0 from then on, the unit draw binds its texture to.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uMainTex"), 0);
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glEnableVertexAttribArray(0);
    // The attribute remembers the buffer bound at this moment, so draw can refill that same buffer
    // without describing the layout again.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex),
                          reinterpret_cast<const void*>(offsetof(ColoredVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColoredVertex),
                          reinterpret_cast<const void*>(offsetof(ColoredVertex, color)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    quadIndices_.create(vao_, 1024);
    return true;
}

void GlDynamicDrawer::draw(const DynamicDraw& item, const glm::mat4& viewProjection, unsigned int texture) {
    // Integer division drops an incomplete quad: 10 vertices make 2 quads and 12 indices, and the
    // last two vertices are uploaded but not drawn.
    const uint32_t quads = item.vertexCount / 4;
    if (item.vertexCount == 0 || (item.shape == DynamicShape::Quads && quads == 0)) {
        return;
    }
    if (item.shape == DynamicShape::Quads) {
        quadIndices_.reserve(quads);
    }
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform4f(tint_, item.tint.r, item.tint.g, item.tint.b, item.tint.a);
    glUniform1i(strip_, item.shape == DynamicShape::Strip ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    GlBlend::forQueue(item.queue);
    // Quads face the camera and strips turn towards it, but either may be seen from behind.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    // Gives the buffer new storage of exactly this draw's size, so nothing from the previous draw
    // remains in it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(item.vertexCount * sizeof(ColoredVertex)),
                 item.vertices, GL_STREAM_DRAW);
    if (item.shape == DynamicShape::Quads) {
        // Two triangles of three indices each per quad; the null pointer means offset 0 in the
        // index buffer attached to the vertex array.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    } else {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(item.vertexCount));
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
}

} // namespace engine
