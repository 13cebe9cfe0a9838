#pragma once

#include <memory>
#include <string>

#include <glm/mat4x4.hpp>

#include "engine/core/data/MeshData.h"
#include "engine/core/objects/AssetName.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Material.h"

namespace engine {

// Draws a mesh at its object's transform with a material. The mesh is named (a built-in of MeshLibrary or
// a model file's mesh); the material is a shared data asset. Changing the shared material changes every
// renderer that uses it; materialInstance() gives this renderer a copy of its own to change instead.
// Without a material, a model file's mesh is drawn with the model's own material for each submesh.
class MeshRenderer : public Component {
    ENGINE_TYPE(MeshRenderer, Component)

public:
    AssetRef<AssetKind::Mesh> mesh;
    Material* material = nullptr; // shared; null draws with the error colour
    bool castShadows = true;      // opaque surfaces only; transparent ones never cast
    // Lit surfaces show the material's "_Color2" over their lit colour, as much as its alpha says (0:
    // nothing, 1: that colour alone): the flash a hit tweens. On for skinned renderers (characters), off
    // for the others, whose materials may use "_Color2" as a colour of their own (docs/render.md).
    bool flash = false;

    // The material this renderer draws with: its own copy once it has one, else the shared one.
    const Material* drawnMaterial() const;
    // This renderer's own copy of the shared material, made on the first call (allocates once), so
    // changing it recolours this renderer only. Replacing `material` drops the copy. Null without a
    // shared material.
    Material* materialInstance();
    bool hasMaterialInstance() const { return instance_ != nullptr; }

    // The mesh `mesh` names; null (logged once per name) when it names none. A model file that cannot be
    // read gives the small "Missing" cube instead (see drawsMissingModel).
    const MeshData* meshData() const;
    // True when `mesh` names a model file's mesh that cannot be had: the renderer draws MeshLibrary's
    // "Missing" cube in the error colour, so the fault is seen.
    bool drawsMissingModel() const;
    // The bone matrices of this frame for GPU skinning, each taking a point of the mesh's space at its
    // bind pose to the mesh's space now; null (and `count` 0) for an unskinned renderer. Valid until the
    // renderer changes or the next frame.
    virtual const glm::mat4* boneMatrices(uint32_t& count) const {
        count = 0;
        return nullptr;
    }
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
    mutable bool missingModel_ = false;
};

} // namespace engine
