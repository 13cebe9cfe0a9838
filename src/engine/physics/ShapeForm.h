#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/data/MeshData.h"

namespace engine {

// What a collider's shape is, in its object's local space before scaling: the plain description the
// layer builds the simulated shape from. Shapes hand it out; nothing else needs it.
struct ShapeForm {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh, Hull };
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};                 // box: full size, metres
    float radius = 0.5f;                  // sphere and capsule, metres
    float height = 2.0f;                  // capsule: total length, caps included, metres
    int axis = 1;                         // capsule: 0 = X, 1 = Y, 2 = Z
    std::shared_ptr<const MeshData> mesh; // mesh and hull; null when there is none
};

} // namespace engine
