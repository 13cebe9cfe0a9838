#include "engine/render/GlEnvironment.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/base/Log.h"
#include "engine/render/GlProgram.h"

namespace engine {

namespace {

// The sky: a triangle over the whole picture at the far plane; each pixel turns its position back into
// a view direction (camera rotation only) and takes the gradient's colour for how far up it looks.
const char* kSkyVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
out vec2 vScreen;
void main() {
    vScreen = aPosition.xy;
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
)";

// The colours mix by height: looking level gives direction.y = 0 and up = 0.5, an even mix;
// straight down gives 0 and uColor alone, straight up gives 1 and uColor2 alone.
const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vScreen;
uniform mat4 uInverseViewRotation;
uniform vec4 uColor;
uniform vec4 uColor2;
out vec4 oColor;
void main() {
    vec4 far = uInverseViewRotation * vec4(vScreen, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w);
    float up = clamp(direction.y * 0.5 + 0.5, 0.0, 1.0);
    oColor = vec4(mix(uColor.rgb, uColor2.rgb, up), 1.0);
}
)";

const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

const char* kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {
}
)";

// Works on the texture currently bound to `target`. The filters name no mipmaps, because these
// textures have level 0 alone and would be incomplete with GL's default minifying filter.
void setDepthSampling(GLenum target) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampled through sampler2DShadow: the hardware compares, and linear filtering blends four texels.
    glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A tap passes where the tested depth is at most the stored one: against a stored 0.6, a depth
    // of 0.4 is lit and 0.7 is blocked.
    glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

// Gives all six faces the same `pixels`, which must hold size * size * 4 bytes. The face targets
// are consecutive values from positive X, so adding 0 to 5 reaches each one.
GLuint makeCubeTexture(int32_t size, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    for (int face = 0; face < 6; ++face) {
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, size, size, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return texture;
}

} // namespace

const char* GlEnvironment::skyVertexSource() {
    return kSkyVertex;
}
const char* GlEnvironment::skyFragmentSource() {
    return kSkyFragment;
}

bool GlEnvironment::create(std::string& log) {
    const uint8_t black[4] = {0, 0, 0, 255};
    blackCube_ = makeCubeTexture(1, black);
    glGenTextures(1, &clearShadow_);
    glBindTexture(GL_TEXTURE_2D, clearShadow_);
    // The largest unsigned value is stored as depth 1.0, the farthest there is, so comparisons
    // against this texel pass and the surface stays lit.
    const uint32_t farthest = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 &farthest);
    setDepthSampling(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);

    // One triangle that covers the picture: (-1,-1), (3,-1), (-1,3).
    const float corners[] = {-1, -1, 1, 3, -1, 1, -1, 3, 1};
    // The edge from (3,-1) to (-1,3) runs through (1,1), so that corner of the picture is just
    // covered. Each z is 1: the sky's own stage ignores it, but the fallback shader needs it to
    // land on the far plane.
    glGenVertexArrays(1, &screenVao_);
    glBindVertexArray(screenVao_);
    glGenBuffers(1, &screenBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, screenBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);

    shadowProgram_ = GlProgram::build(kShadowVertex, kShadowFragment, {{0, "aPosition"}}, log);
    if (!shadowProgram_) {
        return false;
    }
    shadowModel_ = glGetUniformLocation(shadowProgram_, "uModel");
    shadowViewProjection_ = glGetUniformLocation(shadowProgram_, "uViewProjection");
    return true;
}

// Needs the context still current. GL skips the name 0 in these delete calls, so objects that were
// not made need no test. The names are not cleared, so the object must not be used afterwards.
void GlEnvironment::destroy() {
    for (const Cube& c : cubes_) {
        glDeleteTextures(1, &c.texture);
        glDeleteFramebuffers(1, &c.framebuffer);
        glDeleteRenderbuffers(1, &c.depth);
    }
    cubes_.clear();
    if (shadowProgram_) {
        glDeleteProgram(shadowProgram_);
    }
    if (shadowFramebuffer_) {
        glDeleteFramebuffers(1, &shadowFramebuffer_);
        glDeleteTextures(1, &shadowTexture_);
    }
    glDeleteTextures(1, &blackCube_);
    glDeleteTextures(1, &clearShadow_);
    glDeleteVertexArrays(1, &screenVao_);
    glDeleteBuffers(1, &screenBuffer_);
}

// Returns the index in cubes_, so the first cube map is 0. The faces start black with alpha 255.
// An incomplete framebuffer is logged and the id is returned all the same.
uint32_t GlEnvironment::prepareCubemap(int32_t size) {
    Cube c;
    c.size = size;
    std::vector<uint8_t> black(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
    for (size_t i = 3; i < black.size(); i += 4) {
        black[i] = 255;
    }
    c.texture = makeCubeTexture(size, black.data());
    // One depth buffer serves all six faces, since they are drawn in turn and each pass clears
    // depth first.
    glGenRenderbuffers(1, &c.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, c.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
    glGenFramebuffers(1, &c.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, c.depth);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X, c.texture,
                           0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("Render: a cube map of " + std::to_string(size) + " pixels cannot be drawn into");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    cubes_.push_back(c);
    return static_cast<uint32_t>(cubes_.size() - 1);
}

bool GlEnvironment::bindCubemapFace(uint32_t cubemap, int face) {
    if (cubemap >= cubes_.size() || face < 0 || face > 5) {
        return false;
    }
    const Cube& c = cubes_[cubemap];
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                           c.texture, 0);
    glViewport(0, 0, c.size, c.size);
    return true;
}

GLuint GlEnvironment::cubemapTexture(uint32_t cubemap) const {
    return cubemap < cubes_.size() ? cubes_[cubemap].texture : blackCube_;
}

// Leaves framebuffer, viewport, depth state and program set for the casters that follow. Without a
// shadow program it returns before touching any GL state.
void GlEnvironment::beginShadows(const ShadowPass& pass) {
    if (!shadowProgram_) {
        return;
    }
    if (!shadowFramebuffer_ || shadowSize_ != pass.resolution) {
        if (!shadowFramebuffer_) {
            glGenFramebuffers(1, &shadowFramebuffer_);
            glGenTextures(1, &shadowTexture_);
        }
        shadowSize_ = pass.resolution;
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        setDepthSampling(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        // There is no colour attachment, so drawing to and reading from colour are switched off
        // for this framebuffer.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::error("Render: the shadow map of " + std::to_string(shadowSize_) + " pixels cannot be made");
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // glClear obeys the depth mask, so depth writes have to be on before the clear.
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Pushes depths away from the light along the slope, against surfaces shadowing themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
}

void GlEnvironment::drawShadowCaster(GLuint vao, const glm::mat4& model, uint32_t firstIndex,
                                     uint32_t indexCount) {
    if (!shadowProgram_) {
        return;
    }
    // Goes to the current program, so beginShadows or resumeShadows must have made the caster
    // program current.
    glUniformMatrix4fv(shadowModel_, 1, GL_FALSE, glm::value_ptr(model));
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t)));
    glBindVertexArray(0);
}

// Uniforms stay with their program, so the view-projection set in beginShadows still holds and
// need not be sent again.
void GlEnvironment::resumeShadows() const {
    if (shadowProgram_) {
        glUseProgram(shadowProgram_);
    }
}

void GlEnvironment::endShadows() {
    glDisable(GL_POLYGON_OFFSET_FILL);
}

glm::mat4 GlEnvironment::shadowTextureMatrix(const ShadowPass& pass) {
    // Clip space -1..1 to texture and depth 0..1.
    glm::mat4 toTexture(0.5f);
    // The fourth column adds the offset and puts the last diagonal value back to 1, so w is
    // unchanged: x = -1 becomes -0.5 + 0.5 = 0 and x = 1 becomes 1.
    toTexture[3] = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
    return toTexture * pass.viewProjection;
}

void GlEnvironment::bindLitTextures(const CameraPass& pass) {
    glActiveTexture(GL_TEXTURE0 + kReflectionUnit);
    glBindTexture(GL_TEXTURE_CUBE_MAP, pass.reflection ? cubemapTexture(pass.reflectionId) : blackCube_);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    const bool shadowed = pass.shadow.strength > 0.0f && shadowFramebuffer_ && shadowProgram_;
    glBindTexture(GL_TEXTURE_2D, shadowed ? shadowTexture_ : clearShadow_);
    // Unit 0 is made active again because the surface textures are bound to it.
    glActiveTexture(GL_TEXTURE0);
}

} // namespace engine
