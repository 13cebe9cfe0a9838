#include "engine/render/GlInstancedDrawer.h"

#include <algorithm>
#include <string>

#include <GLES3/gl3.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/base/Log.h"
#include "engine/render/GlBlend.h"
#include "engine/render/GlEnvironment.h"
#include "engine/render/GlLitVertex.h"
#include "engine/render/GlProgram.h"

namespace engine {

namespace {

// The normal matrix is worked out per vertex: instances are scaled unevenly (grass), and the shader
// has the matrix at hand. It feeds the lit fragment stage all it reads: the world position (for the
// reflection), the shadow map coordinates and the texture coordinates as well as the normal.
const char* instancedVertex() {
    static const std::string source = GlLitVertex::source("layout(location = 5) in mat4 aModel;\n",
                                                          R"(    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 normal = transpose(inverse(mat3(aModel))) * aNormal;
)");
    return source.c_str();
}

// A matrix takes four locations: 5..8, above the mesh's own attributes (position, normal, UV, joints
// and weights: 0..4), which share the vertex array and must stay enabled.
constexpr GLuint kModelLocation = 5;

} // namespace

// Deletes a program only where the kind still stands for itself. A kind that fell back carries the
// fallback's id, which would otherwise be deleted more than once.
GlInstancedDrawer::~GlInstancedDrawer() {
    for (size_t i = 0; i < programs_.size(); ++i) {
        if (effective_[i] == static_cast<ShaderKind>(i) && programs_[i].id) {
            glDeleteProgram(programs_[i].id);
        }
    }
    if (buffer_) {
        glDeleteBuffers(1, &buffer_);
    }
}

bool GlInstancedDrawer::create(const GlRenderBackend::ShaderSources& shaders, std::string& error) {
    auto build = [&](size_t kind, std::string& log) {
        Program p;
        p.id =
            GlProgram::build(instancedVertex(), shaders[kind].fragment,
                             {{0, "aPosition"}, {1, "aNormal"}, {2, "aUv"}, {kModelLocation, "aModel"}}, log);
        if (p.id) {
            p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
            p.color = glGetUniformLocation(p.id, "uColor");
            p.lightDirection = glGetUniformLocation(p.id, "uLightDirection");
            p.lightColor = glGetUniformLocation(p.id, "uLightColor");
            p.ambient = glGetUniformLocation(p.id, "uAmbient");
            p.cameraPosition = glGetUniformLocation(p.id, "uCameraPosition");
            p.reflectivity = glGetUniformLocation(p.id, "uReflectivity");
            p.shadowMatrix = glGetUniformLocation(p.id, "uShadowMatrix");
            p.shadowStrength = glGetUniformLocation(p.id, "uShadowStrength");
            p.shadowTexel = glGetUniformLocation(p.id, "uShadowTexel");
            p.shadowBias = glGetUniformLocation(p.id, "uShadowBias");
            // Samplers read the units the backend binds each pass's textures to, set once.
            glUseProgram(p.id);
            if (GLint texture = glGetUniformLocation(p.id, "uMainTex"); texture >= 0) {
                glUniform1i(texture, 0);
            }
            if (GLint reflection = glGetUniformLocation(p.id, "uReflection"); reflection >= 0) {
                glUniform1i(reflection, GlEnvironment::kReflectionUnit);
            }
            if (GLint shadowMap = glGetUniformLocation(p.id, "uShadowMap"); shadowMap >= 0) {
                glUniform1i(shadowMap, GlEnvironment::kShadowUnit);
            }
            glUseProgram(0);
        }
        return p;
    };
    const auto fallback = static_cast<size_t>(ShaderKind::Fallback);
    std::string log;
    programs_[fallback] = build(fallback, log);
    if (!programs_[fallback].id) {
        error = "the instanced fallback shader does not compile: " + log;
        return false;
    }
    for (size_t i = 0; i < fallback; ++i) {
        // The sky is never a surface's shader (the renderer draws those in the error colour), and its
        // stages read no mesh: nothing to build.
        if (static_cast<ShaderKind>(i) == ShaderKind::Sky) {
            programs_[i] = programs_[fallback];
            effective_[i] = ShaderKind::Fallback;
            continue;
        }
        programs_[i] = build(i, log);
        if (!programs_[i].id) {
            Log::error(std::string("Render: the instanced form of shader '") +
                       shaderName(static_cast<ShaderKind>(i)) + "' does not compile (" + log +
                       "); its instances are drawn with the fallback");
            programs_[i] = programs_[fallback];
            effective_[i] = ShaderKind::Fallback;
        }
    }
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(RenderBackend::maxInstances * sizeof(glm::mat4)),
                 nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void GlInstancedDrawer::draw(unsigned int vao, const DrawItem& item, const glm::mat4* models, uint32_t count,
                             const glm::mat4& viewProjection, const CameraPass& pass, bool shadowsWork) {
    if (count == 0) {
        return;
    }
    // Instances beyond maxInstances are left out, so a caller with more has to split them over
    // several draws.
    count = count > RenderBackend::maxInstances ? RenderBackend::maxInstances : count;
    const size_t kind = static_cast<size_t>(item.shader);
    const Program& p = programs_[kind];
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // One location answers for the three light uniforms: a shader that has no light direction is
    // taken to be unlit.
    if (p.lightDirection >= 0) {
        glUniform3f(p.lightDirection, pass.lightDirection.x, pass.lightDirection.y, pass.lightDirection.z);
        glUniform3f(p.lightColor, pass.lightColor.r, pass.lightColor.g, pass.lightColor.b);
        glUniform3f(p.ambient, pass.ambientColor.r, pass.ambientColor.g, pass.ambientColor.b);
    }
    if (p.shadowMatrix >= 0) {
        const glm::mat4 shadow = GlEnvironment::shadowTextureMatrix(pass.shadow);
        glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadow));
        const bool shadowed = pass.shadow.strength > 0.0f && shadowsWork;
        // A strength of 0 makes the lit shader return full light before it reads the shadow map.
        glUniform1f(p.shadowStrength, shadowed ? pass.shadow.strength : 0.0f);
        // The width of one shadow texel in 0..1 coordinates, 1/1024 for a resolution of 1024. The
        // lower bound of 1 avoids dividing by zero when a pass has no shadow map size.
        glUniform1f(p.shadowTexel, 1.0f / static_cast<float>(std::max(pass.shadow.resolution, 1)));
        glUniform1f(p.shadowBias, pass.shadow.bias);
    }
    if (p.cameraPosition >= 0) {
        glUniform3f(p.cameraPosition, pass.position.x, pass.position.y, pass.position.z);
    }
    if (p.reflectivity >= 0) {
        glUniform1f(p.reflectivity, pass.reflection ? item.reflectivity : 0.0f);
    }
    // Magenta marks a kind that fell back, in place of the item's own colour.
    const Color c = effective_[kind] == ShaderKind::Fallback ? Color{1.0f, 0.0f, 1.0f, 1.0f} : item.color;
    glUniform4f(p.color, c.r, c.g, c.b, c.a);
    GlBlend::forQueue(item.queue);

    // The vertex array comes first so that the attributes set below are recorded in it, and
    // buffer_ has to be bound before glVertexAttribPointer, which takes its source from the
    // current array buffer.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Orphaning the buffer lets the driver keep drawing from last frame's matrices meanwhile.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(RenderBackend::maxInstances * sizeof(glm::mat4)),
                 nullptr, GL_STREAM_DRAW);
    // Reads `count` matrices from `models`, so the caller's array must hold at least that many.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(glm::mat4)), models);
    // Each column of the matrix is one vec4 attribute: columns 0 to 3 go to locations 5 to 8 at
    // byte offsets 0, 16, 32 and 48, with 64 bytes from one instance to the next.
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint location = kModelLocation + column;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(
            location, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
            reinterpret_cast<const void*>(static_cast<uintptr_t>(column) * sizeof(glm::vec4)));
        // A divisor of 1 moves to the next matrix once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    }
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<uintptr_t>(item.firstIndex) * sizeof(uint32_t)),
        static_cast<GLsizei>(count));
    // The mesh's vertex array is shared with plain draws, which have no instance matrices.
    for (GLuint column = 0; column < 4; ++column) {
        glDisableVertexAttribArray(kModelLocation + column);
        glVertexAttribDivisor(kModelLocation + column, 0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

} // namespace engine
