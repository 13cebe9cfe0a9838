#pragma once

#include <memory>
#include <string_view>

#include "engine/core/data/MeshData.h"

namespace engine {

// Meshes by name. The built-in primitives are made in code, once, on first use, and shared. All are
// centred on the origin, in metres, with unit outward normals and UVs in 0..1 (v grows with +Y, or with
// +Z on the plane); every triangle winds clockwise seen from outside (its front) in the left-handed frame.
//   "Cube"      unit cube, -0.5..0.5 on each axis; flat faces of four vertices each, each face's UVs
//               covering the whole square
//   "Sphere"    radius 0.5; a UV sphere of 24 segments around Y and 16 rings from pole to pole. u goes
//               once around from +X towards +Z (the seam's vertices are doubled), v from the bottom pole
//               (0) to the top (1). Smooth normals
//   "Capsule"   radius 0.5, total height 2 along Y (-1..1): half-spheres of 8 rings each centred on
//               y = +-0.5 joined by the straight band between them; 24 segments; u as the sphere's, v
//               from y = -1 (0) to y = 1 (1). Smooth normals
//   "Cylinder"  radius 0.5, height 2 along Y (-1..1), capped; 24 segments. The side has level smooth
//               normals, u around as the sphere's and v from the bottom rim (0) to the top (1); each cap
//               has flat normals (+-Y) and its disc mapped onto the UV square (u along X, v along Z)
//   "Plane"     10 x 10 in XZ (-5..5), facing +Y, 10 x 10 quads (11 x 11 vertices); u along X, v along Z
//   "Quad"      1 x 1 in XY (-0.5..0.5), facing -Z, i.e. towards a camera looking along +Z; u along X,
//               v along Y
// Null for a name that names no mesh.
class MeshLibrary {
public:
    static std::shared_ptr<const MeshData> builtIn(std::string_view name);
    // Whether a mesh of this name exists: the one answer scenes, templates and the validator ask for.
    // Does not make the mesh.
    static bool exists(std::string_view name);
};

} // namespace engine
