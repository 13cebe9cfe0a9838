#pragma once

#include <memory>
#include <string_view>

#include "engine/core/data/MeshData.h"
#include "engine/core/data/ModelData.h"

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
//
// Any other name is a model file's, relative to assets/models/ (Files::appDataPath()):
//   "Hero.glb"          the file's first mesh
//   "Hero.glb/Body"     the file's mesh called "Body" (an unnamed one is "mesh<index>")
// (.gltf files alike; folders are fine: "props/Crate.glb/Lid"). A file is read once, on first use, and
// shared: its meshes keep the whole model (materials, skins, clips) alive. A file that is missing or
// refused is logged once, naming it and why, and stays refused for the run.
class MeshLibrary {
public:
    static std::shared_ptr<const MeshData> builtIn(std::string_view name);
    // The mesh a name means: a built-in, else a model file's mesh; null (logged once per name) for none.
    // Reads the file on its first use (allocates); later calls only look it up.
    static std::shared_ptr<const MeshData> find(std::string_view name);
    // The model file of this name ("Hero.glb"); null (logged once) when it is missing or refused.
    static std::shared_ptr<const ModelData> model(std::string_view file);
    // True when the name has the form of a model file's mesh (it may still not exist).
    static bool isModelName(std::string_view name);
    // What is drawn for a model that cannot be read: a cube of 0.25 m, named "Missing".
    static std::shared_ptr<const MeshData> missing();
    // Whether a mesh of this name exists: the one answer scenes, templates and the validator ask for.
    // Does not make a built-in; reads a model file (once) to see its meshes.
    static bool exists(std::string_view name);
    // Drops the models read so far (and what was refused), for tests that rewrite files or change the
    // content folder. Meshes still in use stay alive through their holders.
    static void forgetModels();
};

} // namespace engine
