/*
 * Keeps a triangle-mesh collider's source, chosen by name or handed over in code, and describes it
 * as a Mesh shape. The two setters override each other, and both call shapeChanged() last, when
 * the new values are stored.
 */
#include "engine/physics/MeshShape.h"

#include "engine/core/base/Log.h"
#include "engine/core/data/MeshLibrary.h"
#include "engine/core/objects/SceneObject.h"

namespace engine {

void MeshShape::describe(TypeBuilder<MeshShape>& t) {
    t.property("mesh", &MeshShape::mesh, &MeshShape::setMeshName, FieldFlag::Setting);
}

void MeshShape::setMeshName(const AssetRef<AssetKind::Mesh>& name) {
    meshName_ = name;
    mesh_ = name.empty() ? nullptr : MeshLibrary::builtIn(name.name);
    if (!name.empty() && !mesh_) {
        Log::warning("Physics: no mesh named '" + name.name + "' for the MeshShape of '" +
                     sceneObject().name() + "'");
    }
    shapeChanged();
}

void MeshShape::setMesh(std::shared_ptr<const MeshData> mesh) {
    // Dropping the name keeps mesh() from reporting an asset that is no longer the one in use.
    meshName_ = {};
    mesh_ = std::move(mesh);
    shapeChanged();
}

ShapeSpec MeshShape::shapeSpec() const {
    ShapeSpec spec;
    spec.kind = ShapeSpec::Kind::Mesh;
    spec.mesh = mesh_;
    return spec;
}

} // namespace engine
