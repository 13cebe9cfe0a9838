/*
 * Gives a shape its mesh, either by name from MeshLibrary or directly as shared data, and passes
 * it on in a ShapeForm.
 */
#include "engine/physics/MeshSourcedShape.h"

#include "engine/core/base/Log.h"
#include "engine/core/data/MeshLibrary.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

ENGINE_DEFINE_TYPE(MeshSourcedShape)

void MeshSourcedShape::describe(TypeBuilder<MeshSourcedShape>& t) {
    t.property("mesh", &MeshSourcedShape::mesh, &MeshSourcedShape::setMeshName, FieldFlag::Setting);
}

void MeshSourcedShape::setMeshName(const AssetRef<AssetKind::Mesh>& name) {
    meshName_ = name;
    // An unknown name is kept but leaves the mesh null, replacing the previous one.
    mesh_ = name.empty() ? nullptr : MeshLibrary::find(name.name);
    if (!name.empty() && !mesh_) {
        Log::warning("Physics: no mesh named '" + name.name + "' for the " + typeInfo().name() + " of '" +
                     sceneObject().name() + "'");
    }
    shapeChanged();
}

void MeshSourcedShape::setMesh(std::shared_ptr<const MeshData> mesh) {
    // Mesh data given directly has no library name, so the old name is cleared rather than left
    // describing another mesh.
    meshName_ = {};
    mesh_ = std::move(mesh);
    shapeChanged();
}

ShapeForm MeshSourcedShape::shapeForm() const {
    ShapeForm form;
    form.kind = kind_;
    form.mesh = mesh_;
    return form;
}

} // namespace engine
