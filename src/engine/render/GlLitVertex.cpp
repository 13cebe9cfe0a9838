/*
 * Joins the shared vertex stage from fixed text and a variant's two pieces: declarations land at
 * global scope and placement opens main(), so the closing lines can read the world and normal it
 * set.
 */
#include "engine/render/GlLitVertex.h"

namespace engine {

std::string GlLitVertex::source(std::string_view declarations, std::string_view placement) {
    std::string s = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vShadow;
out vec2 vUv;
)";
    s += declarations;
    s += "void main() {\n";
    s += placement;
    s += R"(    vNormal = normal;
    vWorld = world.xyz;
    vShadow = uShadowMatrix * world;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";
    return s;
}

} // namespace engine
