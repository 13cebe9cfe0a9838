#pragma once

#include <memory>
#include <string_view>

#include "engine/core/data/MeshData.h"

namespace engine {

// Meshes by name. The built-in primitives are made in code, once, and shared:
//   "Cube"      unit cube centred on the origin (−0.5..0.5 on each axis)
// Null for a name that names no mesh.
class MeshLibrary {
public:
    static std::shared_ptr<const MeshData> builtIn(std::string_view name);
    // Whether a mesh of this name exists: the one answer scenes, templates and the validator ask for.
    static bool exists(std::string_view name);
};

} // namespace engine
