/*
 * Defines a scene node that owns its components and embeds its transform, with searches over the
 * tree around it. The tree itself is held by the transforms: every walk goes from a transform to
 * its parent or children and back to the node through sceneObject(). The searches share one
 * filter, so components destroyed or waiting to be destroyed are not found, while components()
 * returns the list unfiltered. Pointers handed out are borrowed; the node keeps ownership.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Object.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeDeclaration.h"

namespace engine {

class Scene;
class Runtime;

// A node of a scene: name, tag, layer, active flag, transform and components.
// Created through Runtime::createObject; owned by the runtime until destroyed.
class SceneObject final : public Object {
    ENGINE_TYPE(SceneObject, Object)

public:
    ~SceneObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Runtime& runtime() const { return *runtime_; }
    Scene* scene() const { return scene_; }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const;
    void setActive(bool active);

    // The downcast holds because the component is created from T's own type; a null result stays
    // null.
    template <class T> T* addComponent() { return static_cast<T*>(addComponent(T::staticType())); }
    // Null (and logged) when the type is not a creatable component type.
    Component* addComponent(const TypeInfo& type);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* getComponent(const TypeInfo& type) const;
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    // This object first, then descendants depth first; inactive objects only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T> T* getComponentInParent(bool includeInactive = false) const;

    // Visits this object and its descendants depth first, parents before children.
    template <class F> void forEachInHierarchy(F&& visit, bool includeInactive = true);

private:
    friend class Runtime;
    friend class Transform;
    friend class SceneBuilder;
    // Private, so that only the friends above can construct a node.
    SceneObject(Runtime& runtime, std::string name);

    // Both tests are needed: between the request and the end of the frame a component is still
    // alive but already pending.
    static bool usable(const Component& c) { return c.alive() && !c.destroyPending(); }

    Runtime* runtime_;
    Scene* scene_ = nullptr;
    Transform transform_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    std::vector<std::unique_ptr<Component>> components_;
    size_t storageIndex_ = 0;
};

template <class T> T* SceneObject::getComponent() const {
    for (const auto& c : components_) {
        // Matches by C++ type rather than by the type table, so T can also be an interface the
        // component implements.
        if (auto* t = dynamic_cast<T*>(c.get()); t && usable(*c)) {
            return t;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && usable(*c)) {
            out.push_back(t);
        }
    }
    return out;
}

// An inactive node ends the walk for its whole subtree, which loses nothing, since no descendant
// of it can be active in the hierarchy.
template <class F> void SceneObject::forEachInHierarchy(F&& visit, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy()) {
        return;
    }
    visit(*this);
    // The count is read again at each step, so children the visitor appends are visited too.
    // Removing the current child shifts the next one into its index, and that one is then skipped.
    for (size_t i = 0; i < transform_.childCount(); ++i) {
        // The visitor is passed on as an lvalue, not forwarded, so one instance serves the whole
        // walk and keeps its state.
        transform_.child(i)->sceneObject().forEachInHierarchy(visit, includeInactive);
    }
}

template <class T> T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy()) {
        if (T* t = getComponent<T>()) {
            return t;
        }
    }
    for (Transform* child : transform_.children()) {
        if (T* t = child->sceneObject().getComponentInChildren<T>(includeInactive)) {
            return t;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    // The walk is not const because visitors receive a mutable node; the lambda here only reads.
    auto& self = const_cast<SceneObject&>(*this);
    self.forEachInHierarchy(
        [&out](SceneObject& o) {
            for (T* t : o.getComponents<T>()) {
                out.push_back(t);
            }
        },
        includeInactive);
    return out;
}

template <class T> T* SceneObject::getComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const SceneObject& o = t->sceneObject();
        // Goes on upwards instead of stopping, because an ancestor of an inactive node can be
        // active: with the child switched off and its parent on, the child is skipped and the
        // parent searched.
        if (!includeInactive && !o.activeInHierarchy()) {
            continue;
        }
        if (T* found = o.getComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

// Defined here rather than with Component because it needs the complete SceneObject.
template <class T> T* Component::getComponent() const {
    return object_->getComponent<T>();
}

} // namespace engine
