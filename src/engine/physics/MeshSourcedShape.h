#pragma once

#include <memory>

#include "engine/core/objects/AssetName.h"
#include "engine/physics/Collider.h"

namespace engine {

// A collider whose form comes from a mesh: named (`mesh`, resolved through MeshLibrary::find) or
// given in code (setMesh). Without a mesh the collider takes no part, logged once. MeshShape and
// HullShape differ only in what the layer builds from the mesh.
// Field table (scene data): mesh.
class MeshSourcedShape : public Collider {
    ENGINE_TYPE(MeshSourcedShape, Collider)

public:
    const AssetRef<AssetKind::Mesh>& mesh() const { return meshName_; }
    // Names a built-in mesh; a name that names none leaves the collider without a mesh (logged).
    void setMeshName(const AssetRef<AssetKind::Mesh>& name);
    // A mesh made in code, shared (the layer keeps it while it uses it). Replaces the named one.
    void setMesh(std::shared_ptr<const MeshData> mesh);
    const std::shared_ptr<const MeshData>& meshData() const { return mesh_; }

    ShapeForm shapeForm() const override;

protected:
    explicit MeshSourcedShape(ShapeForm::Kind kind) : kind_(kind) {}

private:
    static void describe(TypeBuilder<MeshSourcedShape>& t);

    ShapeForm::Kind kind_;
    AssetRef<AssetKind::Mesh> meshName_;
    std::shared_ptr<const MeshData> mesh_;
};

} // namespace engine
