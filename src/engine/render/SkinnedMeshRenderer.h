#pragma once

#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

struct SkinData;

// A mesh renderer whose mesh bends with a skeleton: the mesh's skin (from its model file) names joints,
// and each joint is bound by name to a scene object in the hierarchy under `root` (this renderer's own
// object when empty). Every frame the bound objects' world transforms make the bone matrices the GPU
// skins with, so moving, turning or scaling a bone object moves the vertices weighted to it. A joint with
// no object of its name stays at its bind pose (logged once). Up to RenderBackend::maxBones joints; a
// larger skin, or a mesh without one, is drawn unskinned with an error logged once.
class SkinnedMeshRenderer : public MeshRenderer {
    ENGINE_TYPE(SkinnedMeshRenderer, MeshRenderer)

public:
    // Characters flash when hit: on by default here (see MeshRenderer::flash).
    SkinnedMeshRenderer() { flash = true; }

    Handle<SceneObject> root; // where joints are looked for by name (itself and its descendants)

    // The skin of the mesh; null when the mesh has none.
    const SkinData* skin() const;
    // The object bound to each joint, in the skin's order (empty handles where none was found). Binds on
    // first use and again after rebind().
    const std::vector<Handle<SceneObject>>& bones() const;
    // Binds the joints again, after objects were added, renamed or re-parented under the root.
    void rebind() { bound_ = false; }
    // Makes a scene object for each joint that has none, at the skin's rest pose (local to its parent
    // joint's object, or to the root), and binds them. Allocates; for content whose skeleton is only in
    // the model file, and for tests.
    void createMissingBones();

    // World space: a bone matrix is inverse(this object's localToWorld) * bone object's localToWorld *
    // the joint's inverse bind matrix, so the mesh drawn at this object lands where the bones are.
    // Recomputed on every call; allocates only when the skin grows.
    const glm::mat4* boneMatrices(uint32_t& count) const override;

private:
    static void describe(TypeBuilder<SkinnedMeshRenderer>& t);
    void bind() const;

    mutable std::vector<Handle<SceneObject>> bones_;
    mutable std::vector<glm::mat4> matrices_;
    mutable const SkinData* boundSkin_ = nullptr;
    mutable const SceneObject* boundRoot_ = nullptr;
    mutable bool bound_ = false;
    mutable bool reported_ = false;
};

} // namespace engine
