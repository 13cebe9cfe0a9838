/*
 * Works out the active state of a node and attaches components to it, reporting both kinds of
 * change to the runtime. Each change is stored first and reported after, so the runtime sees the
 * new state.
 */
#include "engine/core/objects/SceneObject.h"

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

SceneObject::SceneObject(Runtime& runtime, std::string name) : runtime_(&runtime), transform_(*this) {
    setName(std::move(name));
}

SceneObject::~SceneObject() = default;

ENGINE_DEFINE_TYPE(SceneObject)

bool SceneObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->sceneObject().activeSelf_) {
            return false;
        }
    }
    return true;
}

void SceneObject::setActive(bool active) {
    if (active == activeSelf_) {
        return;
    }
    // Taken before the flag changes, so the runtime can compare old and new: under an inactive
    // parent both are false.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    runtime_->onActiveChanged(*this, was);
}

Component* SceneObject::addComponent(const TypeInfo& type) {
    if (!type.isA(Component::staticType()) || !type.creatable()) {
        Log::error("SceneObject: '" + type.name() + "' is not a component type that can be added (object '" +
                   name() + "')");
        return nullptr;
    }
    std::unique_ptr<Object> made = type.create();
    // The isA check above is what makes this downcast valid.
    auto* c = static_cast<Component*>(made.release());
    c->object_ = this;
    c->setName(name());
    components_.emplace_back(c);
    runtime_->onComponentAdded(*c);
    return c;
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
    for (const auto& c : components_) {
        // A component awaiting destruction is passed over, and a later match can be returned
        // instead.
        if (c->typeInfo().isA(type) && usable(*c)) {
            return c.get();
        }
    }
    return nullptr;
}

} // namespace engine
