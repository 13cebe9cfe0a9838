#include "engine/core/data/MeshLibrary.h"

#include <array>

namespace engine {

namespace {

// Each face has four corners of its own, so that normals stay flat.
std::shared_ptr<const MeshData> makeCube() {
    auto mesh = std::make_shared<MeshData>();
    mesh->name = "Cube";
    struct Face {
        glm::vec3 normal, u, v;
    };
    // u × v points away from the normal in a left-handed frame, so (0, 1, 2) winds clockwise from outside.
    const std::array<Face, 6> faces{{
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    }};
    for (const Face& f : faces) {
        const auto base = static_cast<uint32_t>(mesh->positions.size());
        const glm::vec3 c = f.normal * 0.5f;
        const glm::vec3 corners[4] = {c - 0.5f * f.u - 0.5f * f.v, c - 0.5f * f.u + 0.5f * f.v,
                                      c + 0.5f * f.u + 0.5f * f.v, c + 0.5f * f.u - 0.5f * f.v};
        const glm::vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            mesh->positions.push_back(corners[i]);
            mesh->normals.push_back(f.normal);
            mesh->uvs.push_back(uv[i]);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            mesh->indices.push_back(base + i);
        }
    }
    return mesh;
}

} // namespace

std::shared_ptr<const MeshData> MeshLibrary::builtIn(std::string_view name) {
    if (name == "Cube") {
        static const std::shared_ptr<const MeshData> cube = makeCube();
        return cube;
    }
    return nullptr;
}

bool MeshLibrary::exists(std::string_view name) {
    return builtIn(name) != nullptr;
}

} // namespace engine
