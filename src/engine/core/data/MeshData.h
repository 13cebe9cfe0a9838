#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A mesh as the CPU sees it: the geometry that colliders are built from and renderers upload. Positions
// and normals are in the mesh's own space (metres), triangles are indices into them, wound clockwise seen
// from the front (left-handed frame). A submesh is a range of the triangle list drawn with one material.
struct MeshData {
    struct Submesh {
        uint32_t firstIndex = 0; // into `indices`, a multiple of 3
        uint32_t indexCount = 0; // a multiple of 3
    };

    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals; // empty, or one per position
    std::vector<glm::vec2> uvs;     // empty, or one per position
    std::vector<uint32_t> indices;  // three per triangle
    std::vector<Submesh> submeshes; // empty: one submesh of every index

    size_t triangleCount() const { return indices.size() / 3; }
};

} // namespace engine
