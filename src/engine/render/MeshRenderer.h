#pragma once

#include <memory>
#include <string>

#include "engine/core/data/MeshData.h"
#include "engine/core/objects/AssetName.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Material.h"

namespace engine {

// Draws a mesh at its object's transform with a material. The mesh is named (a built-in of MeshLibrary);
// the material is a shared data asset. Changing the shared material changes every renderer that uses it;
// materialInstance() gives this renderer a copy of its own to change instead.
class MeshRenderer : public Component {
    ENGINE_TYPE(MeshRenderer, Component)

public:
    AssetRef<AssetKind::Mesh> mesh;
    Material* material = nullptr; // shared; null draws with the error colour
    bool castShadows = true;      // opaque surfaces only; transparent ones never cast

    // The material this renderer draws with: its own copy once it has one, else the shared one.
    const Material* drawnMaterial() const;
    // This renderer's own copy of the shared material, made on the first call (allocates once), so
    // changing it recolours this renderer only. Replacing `material` drops the copy. Null without a
    // shared material.
    Material* materialInstance();
    bool hasMaterialInstance() const { return instance_ != nullptr; }

    // The mesh `mesh` names; null (logged once per name) when it names none.
    const MeshData* meshData() const;
    // Keeps the resolved mesh alive while the renderer draws it.
    const std::shared_ptr<const MeshData>& meshShared() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    static void describe(TypeBuilder<MeshRenderer>& t);
    void resolve() const;

    std::unique_ptr<Material> instance_;
    const Material* instanceOf_ = nullptr;
    mutable std::shared_ptr<const MeshData> resolved_;
    mutable std::string resolvedName_;
    mutable bool resolvedOnce_ = false;
};

} // namespace engine
