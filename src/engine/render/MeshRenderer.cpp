/*
 * Resolves a renderer's mesh name and material to what is drawn, and registers the component with
 * the Renderer while enabled. The mesh getters all go through resolve(), which caches the lookup
 * by name.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/base/Log.h"
#include "engine/core/data/MeshLibrary.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/Renderer.h"

namespace engine {

ENGINE_DEFINE_TYPE(MeshRenderer)

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh);
    t.field("material", &MeshRenderer::material);
    t.field("castShadows", &MeshRenderer::castShadows);
    t.field("flash", &MeshRenderer::flash);
}

// The copy counts only while `material` is still the one it was made from; after a swap the shared
// material is used at once.
const Material* MeshRenderer::drawnMaterial() const {
    if (instance_ && instanceOf_ == material) {
        return instance_.get();
    }
    return material;
}

Material* MeshRenderer::materialInstance() {
    if (!material) {
        return nullptr;
    }
    // Replacing the copy after a swap frees the old one, so pointers returned earlier must not be
    // kept across a change of `material`.
    if (!instance_ || instanceOf_ != material) {
        instance_ = std::make_unique<Material>();
        instance_->setName(material->name() + " (instance)");
        instance_->copySettingsFrom(*material);
        instanceOf_ = material;
    }
    return instance_.get();
}

// Looks up again only when the name changes, which also limits the error to once per name.
// resolvedOnce_ is needed because the cached name starts empty: without it an unset mesh would
// look already resolved and never be logged.
void MeshRenderer::resolve() const {
    if (resolvedOnce_ && resolvedName_ == mesh.name) {
        return;
    }
    resolvedOnce_ = true;
    resolvedName_ = mesh.name;
    resolved_ = mesh.name.empty() ? nullptr : MeshLibrary::find(mesh.name);
    missingModel_ = !resolved_ && MeshLibrary::isModelName(mesh.name);
    if (missingModel_) {
        // MeshLibrary has said why, naming the file.
        resolved_ = MeshLibrary::missing();
    } else if (!resolved_) {
        Log::error("Render: the mesh renderer of '" + sceneObject().name() + "' names no mesh" +
                   (mesh.name.empty() ? "" : " called '" + mesh.name + "'") + "; it draws nothing");
    }
}

const MeshData* MeshRenderer::meshData() const {
    resolve();
    return resolved_.get();
}

bool MeshRenderer::drawsMissingModel() const {
    resolve();
    return missingModel_;
}

// Returns a reference to the cache, which the next lookup replaces; copy the pointer to keep the
// mesh alive past a rename.
const std::shared_ptr<const MeshData>& MeshRenderer::meshShared() const {
    resolve();
    return resolved_;
}

void MeshRenderer::OnEnable() {
    if (Renderer* renderer = runtime().findSystem<Renderer>()) {
        renderer->addMeshRenderer(*this);
    }
}

void MeshRenderer::OnDisable() {
    if (Renderer* renderer = runtime().findSystem<Renderer>()) {
        renderer->removeMeshRenderer(*this);
    }
}

} // namespace engine
