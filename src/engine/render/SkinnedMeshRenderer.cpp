/*
 * Matches the joints of a mesh's skin to scene objects by name and turns those objects' world
 * transforms into bone matrices. The binding is cached together with the skin and root it was made
 * for, and the methods that use bones run bind() first, so a changed mesh skin or root is picked
 * up without a call to rebind(). The caches are mutable because binding happens inside const
 * calls.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/data/SkinData.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/RenderBackend.h"

namespace engine {

ENGINE_DEFINE_TYPE(SkinnedMeshRenderer)

void SkinnedMeshRenderer::describe(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.field("root", &SkinnedMeshRenderer::root);
}

const SkinData* SkinnedMeshRenderer::skin() const {
    const MeshData* data = meshData();
    return data ? data->skin : nullptr;
}

void SkinnedMeshRenderer::bind() const {
    const SkinData* s = skin();
    const SceneObject* top = root ? root.get() : &sceneObject();
    // A null skin is cached as well, so a mesh without one costs only this comparison on later
    // calls.
    if (bound_ && boundSkin_ == s && boundRoot_ == top) {
        return;
    }
    bound_ = true;
    boundSkin_ = s;
    boundRoot_ = top;
    bones_.clear();
    if (!s) {
        return;
    }
    bones_.resize(s->jointCount());
    std::string unbound;
    // The first object of each name in hierarchy order wins, as finding by path does.
    const_cast<SceneObject*>(top)->forEachInHierarchy([&](SceneObject& o) {
        const int32_t j = s->jointIndex(o.name());
        if (j >= 0 && !bones_[static_cast<size_t>(j)]) {
            bones_[static_cast<size_t>(j)] = Handle<SceneObject>(&o);
        }
    });
    for (size_t j = 0; j < bones_.size(); ++j) {
        if (!bones_[j]) {
            unbound += (unbound.empty() ? "'" : ", '") + s->joints[j] + "'";
        }
    }
    // Reached only when a new binding is made, so lasting gaps are not logged every frame.
    if (!unbound.empty()) {
        Log::warning("Render: the skinned mesh renderer of '" + sceneObject().name() +
                     "' finds no object for " + unbound + " under '" + top->name() +
                     "'; those joints keep their bind pose");
    }
}

const std::vector<Handle<SceneObject>>& SkinnedMeshRenderer::bones() const {
    bind();
    return bones_;
}

void SkinnedMeshRenderer::createMissingBones() {
    bind();
    const SkinData* s = boundSkin_;
    if (!s) {
        return;
    }
    SceneObject* top = root ? root.get() : &sceneObject();
    // Joints come parents first in most files, but not always: make each one's parent before it.
    std::vector<bool> done(bones_.size(), false);
    const auto make = [&](auto& self, size_t j) -> void {
        if (done[j]) {
            return;
        }
        // Marked before the recursion, so a loop in the parent indices ends instead of recursing
        // forever. With parents {1, -1}, joint 0 first makes joint 1 and then itself under it; the
        // loop's later call for joint 1 returns at once.
        done[j] = true;
        if (bones_[j]) {
            return;
        }
        const int32_t parent = s->parents[j];
        if (parent >= 0) {
            self(self, static_cast<size_t>(parent));
        }
        SceneObject* o = runtime().createObject(s->joints[j], top->scene());
        SceneObject* under = parent >= 0 && bones_[static_cast<size_t>(parent)]
                                 ? bones_[static_cast<size_t>(parent)].get()
                                 : top;
        o->transform().setParent(&under->transform(), false);
        o->transform().setLocalPosition(s->restPositions[j]);
        o->transform().setLocalRotation(s->restRotations[j]);
        o->transform().setLocalScale(s->restScales[j]);
        // Stored straight into the cached binding, so children made next find their parent here
        // and no rebind() is needed.
        bones_[j] = Handle<SceneObject>(o);
    };
    for (size_t j = 0; j < bones_.size(); ++j) {
        make(make, j);
    }
}

const glm::mat4* SkinnedMeshRenderer::boneMatrices(uint32_t& count) const {
    count = 0;
    bind();
    const SkinData* s = boundSkin_;
    if (!s || s->jointCount() > RenderBackend::maxBones) {
        if (!reported_ && meshData() && !drawsMissingModel()) {
            reported_ = true;
            Log::error("Render: the skinned mesh renderer of '" + sceneObject().name() + "' draws '" +
                       mesh.name + "' unskinned: " +
                       (s ? "its skin has " + std::to_string(s->jointCount()) + " joints, more than " +
                                std::to_string(RenderBackend::maxBones)
                          : std::string("the mesh has no skin")));
        }
        return nullptr;
    }
    matrices_.resize(s->jointCount());
    // Worked along x: a vertex at 2 on a joint bound at 2 goes to 0 by the inverse bind, to 13 by
    // a bone object now at 13, and to 3 in the mesh space of a renderer at 10.
    const glm::mat4 toMesh = glm::inverse(transform().localToWorld());
    for (size_t j = 0; j < matrices_.size(); ++j) {
        const SceneObject* bone = bones_[j].get();
        // An unbound joint stays where the bind pose put it.
        matrices_[j] = bone ? toMesh * bone->transform().localToWorld() * s->inverseBind[j] : glm::mat4(1.0f);
    }
    // The returned pointer looks into matrices_, so the next call overwrites what it points to.
    count = static_cast<uint32_t>(matrices_.size());
    return matrices_.data();
}

} // namespace engine
