#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <glm/mat4x4.hpp>

#include "engine/render/GlRenderBackend.h"

namespace engine {

// The GL backend's instanced mesh drawing (private to the backend): per shader kind a program of our
// instanced vertex stage, which reads each instance's object-to-world matrix from attributes 5..8, and
// that kind's fragment stage; the matrices are streamed into one buffer of room for the most a draw
// takes. Needs the backend's GL context to be current in every call.
class GlInstancedDrawer {
public:
    GlInstancedDrawer() = default;
    ~GlInstancedDrawer();
    GlInstancedDrawer(const GlInstancedDrawer&) = delete;
    GlInstancedDrawer& operator=(const GlInstancedDrawer&) = delete;

    // A kind whose program does not build (logged) is drawn with the fallback's; false and `error` set
    // when the fallback's does not build either.
    bool create(const GlRenderBackend::ShaderSources& shaders, std::string& error);
    // The kind a draw of `kind` uses after build failures.
    ShaderKind effective(ShaderKind kind) const { return effective_[static_cast<size_t>(kind)]; }

    // Draws `count` copies of the item's index range from the mesh's vertex array `vao`, lit by the
    // pass's light, shadow map and reflection and the texture on unit 0 (bound by the backend; `shadowsWork`
    // false when the shadow map cannot be drawn). Sets its own program, blending and depth writes; the caller
    // rebinds its program afterwards.
    void draw(unsigned int vao, const DrawItem& item, const glm::mat4* models, uint32_t count,
              const glm::mat4& viewProjection, const CameraPass& pass, bool shadowsWork);

private:
    struct Program {
        unsigned int id = 0;
        int viewProjection = -1;
        int color = -1;
        int lightDirection = -1;
        int lightColor = -1;
        int ambient = -1;
        int cameraPosition = -1;
        int reflectivity = -1;
        int shadowMatrix = -1;
        int shadowStrength = -1;
        int shadowTexel = -1;
        int shadowBias = -1;
    };
    std::array<Program, shaderKindCount> programs_{};
    std::array<ShaderKind, shaderKindCount> effective_{ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::Sky,
                                                       ShaderKind::Fallback};
    unsigned int buffer_ = 0;
};

} // namespace engine
