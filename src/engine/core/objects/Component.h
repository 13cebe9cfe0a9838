#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/loop/Routine.h"
#include "engine/core/objects/Object.h"
#include "engine/core/reflection/Reflection.h"

namespace engine {

class SceneObject;
class Transform;
class Runtime;
class Collider;
struct Contact;

// Which per-frame callbacks a component type overrides; only those types are dispatched.
namespace Callback {
inline constexpr uint32_t Update = 1u << 0;
inline constexpr uint32_t LateUpdate = 1u << 1;
inline constexpr uint32_t PhysicsStep = 1u << 2;
} // namespace Callback

using RoutineId = uint64_t;

// Behaviour attached to a scene object. The runtime calls the lifecycle functions; see docs/runtime.md.
class Component : public Object {
    ENGINE_TYPE(Component, Object)

public:
    // Lower runs first; a type redeclares it to change its order.
    static constexpr int executionOrder = 0;

    ~Component() override;

    SceneObject& sceneObject() const { return *object_; }
    Transform& transform() const;
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T> T* getComponent() const;

    // Runs the routine at once up to its first wait; it then resumes as its waits end. It stops when this
    // component is destroyed or its object deactivated.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDestroy() {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuit() {}
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactStay(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnTriggerBegin(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerEnd(Collider&) {}
    virtual void OnIKPass(int /*layer*/) {}

    template <class T> static void fillTypeTraits(TypeInfo& t) {
        t.executionOrder_ = T::executionOrder;
        uint32_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) {
            mask |= Callback::Update;
        }
        if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) {
            mask |= Callback::LateUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) {
            mask |= Callback::PhysicsStep;
        }
        t.callbacks_ = mask;
    }

    // Position of this component in creation order (ties of execution order are broken by it).
    uint64_t creationSequence() const { return sequence_; }
    // The order every dispatch and batch creation follows: execution order, then creation order.
    static bool runsBefore(const Component* a, const Component* b) {
        int oa = a->typeInfo().executionOrder();
        int ob = b->typeInfo().executionOrder();
        return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
    }
    bool created() const { return created_; }
    bool started() const { return started_; }

protected:
    Component() = default;

private:
    friend class Runtime;
    friend class SceneObject;
    friend class DispatchList;
    friend class SceneBuilder;

    SceneObject* object_ = nullptr;
    uint64_t sequence_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;         // OnEnable has run and OnDisable not since
    bool pendingStart_ = false; // queued for OnStart
    int32_t listIndex_[3] = {-1, -1, -1};
};

} // namespace engine
