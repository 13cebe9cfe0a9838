/*
 * Resolves a hull collider's mesh, by name or from code, and describes it as a Hull shape. Either
 * setter replaces the other's choice and ends in shapeChanged(), once the new mesh is in place.
 */
#include "engine/physics/HullShape.h"

#include "engine/core/base/Log.h"
#include "engine/core/data/MeshLibrary.h"
#include "engine/core/objects/SceneObject.h"

namespace engine {

void HullShape::describe(TypeBuilder<HullShape>& t) {
    t.property("mesh", &HullShape::mesh, &HullShape::setMeshName, FieldFlag::Setting);
}

void HullShape::setMeshName(const AssetRef<AssetKind::Mesh>& name) {
    meshName_ = name;
    // An empty name clears the mesh without a warning; an unknown one clears it too, but is
    // logged.
    mesh_ = name.empty() ? nullptr : MeshLibrary::builtIn(name.name);
    if (!name.empty() && !mesh_) {
        Log::warning("Physics: no mesh named '" + name.name + "' for the HullShape of '" +
                     sceneObject().name() + "'");
    }
    shapeChanged();
}

void HullShape::setMesh(std::shared_ptr<const MeshData> mesh) {
    meshName_ = {};
    mesh_ = std::move(mesh);
    shapeChanged();
}

ShapeSpec HullShape::shapeSpec() const {
    ShapeSpec spec;
    spec.kind = ShapeSpec::Kind::Hull;
    spec.mesh = mesh_;
    return spec;
}

} // namespace engine
