#pragma once

#include <memory>

#include "engine/core/objects/AssetName.h"
#include "engine/physics/Collider.h"

namespace engine {

// A static triangle mesh, for level geometry: it never moves by simulation. Under a body (dynamic or
// kinematic) it takes no part, logged once naming the object; moving bodies use HullShape. The mesh is
// named (`mesh`, resolved through MeshLibrary::builtIn) or given in code (setMesh). Without a mesh the
// collider takes no part, logged once.
// Field table (scene data): mesh.
class MeshShape : public Collider {
    ENGINE_TYPE(MeshShape, Collider)

public:
    const AssetRef<AssetKind::Mesh>& mesh() const { return meshName_; }
    // Names a built-in mesh; a name that names none leaves the collider without a mesh (logged).
    void setMeshName(const AssetRef<AssetKind::Mesh>& name);
    // A mesh made in code, shared (the layer keeps it while it uses it). Replaces the named one.
    void setMesh(std::shared_ptr<const MeshData> mesh);
    const std::shared_ptr<const MeshData>& meshData() const { return mesh_; }

    ShapeSpec shapeSpec() const override;

private:
    static void describe(TypeBuilder<MeshShape>& t);

    AssetRef<AssetKind::Mesh> meshName_;
    std::shared_ptr<const MeshData> mesh_;
};

} // namespace engine
