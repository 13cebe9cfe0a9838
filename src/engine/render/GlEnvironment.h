#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/render/RenderBackend.h"

// Private to the GL backend: nothing outside src/engine/render/Gl*.cpp includes this header.
namespace engine {

// What the GL backend keeps for the light and the sky around the surfaces it draws: the cube maps
// cameras render into, the directional light's shadow map and its depth-only program, the triangle the
// sky is drawn with, and stand-in textures so the lit shader's samplers are always complete.
class GlEnvironment {
public:
    // Texture units the lit shader reads the reflection and the shadow map from, above the ones
    // surface textures use.
    static constexpr GLint kReflectionUnit = 2;
    static constexpr GLint kShadowUnit = 3;

    static const char* skyVertexSource();
    static const char* skyFragmentSource();

    // Needs a current context. False (and `log` set) when the shadow program does not compile; the
    // rest still works and shadows are then left out.
    bool create(std::string& log);
    void destroy();
    bool shadowsWork() const { return shadowProgram_ != 0; }

    uint32_t prepareCubemap(int32_t size);
    // Binds the face's framebuffer and viewport; false for an unknown id.
    bool bindCubemapFace(uint32_t cubemap, int face);
    GLuint cubemapTexture(uint32_t cubemap) const;

    // Draws casters into the shadow map (made or resized to the pass's resolution).
    void beginShadows(const ShadowPass& pass);
    void drawShadowCaster(GLuint vao, const glm::mat4& model, uint32_t firstIndex, uint32_t indexCount);
    // Makes the caster program current again, after a caster drawn with another (a skinned one).
    void resumeShadows() const;
    void endShadows();
    // World to the shadow map's 0..1 texture and depth coordinates.
    static glm::mat4 shadowTextureMatrix(const ShadowPass& pass);

    // Binds the pass's reflection cube map and the shadow map (or the stand-ins) to their units.
    void bindLitTextures(const CameraPass& pass);
    int32_t shadowResolution() const { return shadowSize_; }

    GLuint screenTriangle() const { return screenVao_; }

private:
    struct Cube {
        GLuint texture = 0;
        GLuint framebuffer = 0;
        GLuint depth = 0;
        int32_t size = 0;
    };
    std::vector<Cube> cubes_;
    GLuint shadowProgram_ = 0;
    GLint shadowModel_ = -1;
    GLint shadowViewProjection_ = -1;
    GLuint shadowFramebuffer_ = 0;
    GLuint shadowTexture_ = 0;
    int32_t shadowSize_ = 0;
    GLuint blackCube_ = 0;
    GLuint clearShadow_ = 0; // 1x1 depth 1: nothing shadowed
    GLuint screenVao_ = 0;
    GLuint screenBuffer_ = 0;
};

} // namespace engine
