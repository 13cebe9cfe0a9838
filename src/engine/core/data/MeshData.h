#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Material;
struct SkinData;

// A mesh as the CPU sees it: the geometry that colliders are built from and renderers upload. Positions
// and normals are in the mesh's own space (metres), triangles are indices into them, wound clockwise seen
// from the front (left-handed frame). A submesh is a range of the triangle list drawn with one material.
// A mesh read from a model file may name the model's material for each submesh and the skin its joint
// indices refer to; both live as long as the mesh (its model keeps them).
struct MeshData {
    struct Submesh {
        uint32_t firstIndex = 0;            // into `indices`, a multiple of 3
        uint32_t indexCount = 0;            // a multiple of 3
        const Material* material = nullptr; // the model's own; null for none
    };

    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals; // empty, or one per position
    std::vector<glm::vec2> uvs;     // empty, or one per position
    std::vector<uint32_t> indices;  // three per triangle
    std::vector<Submesh> submeshes; // empty: one submesh of every index
    // Skinned meshes: up to four joints per vertex (indices into the skin's joints) and their weights,
    // which add up to 1. Both empty, or one per position.
    std::vector<glm::u16vec4> joints;
    std::vector<glm::vec4> weights;
    const SkinData* skin = nullptr; // the skin a model file binds this mesh with; null for none

    size_t triangleCount() const { return indices.size() / 3; }
};

} // namespace engine
