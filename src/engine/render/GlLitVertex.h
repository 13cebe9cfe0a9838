#pragma once

#include <string>
#include <string_view>

namespace engine {

// The vertex stage of every lit draw (plain, instanced, skinned), written once: the mesh's position,
// normal and UV attributes, the camera and shadow matrices, and the outputs the lit fragment stage
// reads (normal, world position, shadow map coordinates, UV). A variant adds its own declarations and
// the lines of main() that place the vertex: they set `vec4 world` (the world position) and `vec3 normal`
// (the world normal, not yet unit length).
class GlLitVertex {
public:
    static std::string source(std::string_view declarations, std::string_view placement);
};

} // namespace engine
