#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/core/base/GuardedCall.h"
#include "engine/core/loop/Routine.h"
#include "engine/core/objects/Object.h"
#include "engine/core/reflection/TypeDeclaration.h"

namespace engine {

class SceneObject;
class Transform;
class Runtime;
class Collider;
struct Contact;

// Which callbacks a component type overrides, found when its type table is built; only those types are
// called. The first `dispatchedCount` bits are the frame callbacks the loop dispatches from lists of its
// own (bit i is list i); the others are called by the layers that raise them (physics, animation), which
// keep their own lists of the components that declare them (see FrameSystem::listensFor).
namespace Callback {
inline constexpr uint32_t Update = 1u << 0;
inline constexpr uint32_t LateUpdate = 1u << 1;
inline constexpr uint32_t PhysicsStep = 1u << 2;
inline constexpr int dispatchedCount = 3;
inline constexpr uint32_t ContactBegin = 1u << 3;
inline constexpr uint32_t ContactStay = 1u << 4;
inline constexpr uint32_t ContactEnd = 1u << 5;
inline constexpr uint32_t TriggerBegin = 1u << 6;
inline constexpr uint32_t TriggerStay = 1u << 7;
inline constexpr uint32_t TriggerEnd = 1u << 8;
inline constexpr uint32_t IKPass = 1u << 9;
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

    // Calls one of this component's callbacks with its arguments, as the loop calls every callback: not
    // once its destruction is pending, and what it throws is logged ("<what>: <Type> on '<object>' threw:
    // <reason>") and swallowed. False when it was not called or threw.
    template <class... Params, class... Args>
    bool notify(const char* what, void (Component::*callback)(Params...), Args&&... args) {
        if (destroyPending() || !alive()) {
            return false;
        }
        return invoke(what, callback, std::forward<Args>(args)...);
    }
    // True while one of this component's callbacks is being called by the loop or a layer.
    bool inCallback() const { return calling_ > 0; }

    template <class T> static void fillTypeTraits(TypeInfo& t) {
        uint32_t mask = 0;
        mask |= overrides<decltype(&T::OnUpdate), void (Component::*)()>(Callback::Update);
        mask |= overrides<decltype(&T::OnLateUpdate), void (Component::*)()>(Callback::LateUpdate);
        mask |= overrides<decltype(&T::OnPhysicsStep), void (Component::*)()>(Callback::PhysicsStep);
        using ContactFn = void (Component::*)(const Contact&);
        mask |= overrides<decltype(&T::OnContactBegin), ContactFn>(Callback::ContactBegin);
        mask |= overrides<decltype(&T::OnContactStay), ContactFn>(Callback::ContactStay);
        mask |= overrides<decltype(&T::OnContactEnd), ContactFn>(Callback::ContactEnd);
        using TriggerFn = void (Component::*)(Collider&);
        mask |= overrides<decltype(&T::OnTriggerBegin), TriggerFn>(Callback::TriggerBegin);
        mask |= overrides<decltype(&T::OnTriggerStay), TriggerFn>(Callback::TriggerStay);
        mask |= overrides<decltype(&T::OnTriggerEnd), TriggerFn>(Callback::TriggerEnd);
        mask |= overrides<decltype(&T::OnIKPass), void (Component::*)(int)>(Callback::IKPass);
        setTypeTraits(t, T::executionOrder, mask);
    }

    // Position of this component in creation order (ties of execution order are broken by it).
    uint64_t creationSequence() const { return sequence_; }
    // The order every dispatch and batch creation follows: execution order, then creation order.
    static bool runsBefore(const Component* a, const Component* b);
    bool created() const { return created_; }
    bool started() const { return started_; }

protected:
    Component() = default;

private:
    // The guarded call itself; the lifecycle uses it for the callbacks that also reach components whose
    // destruction is pending (OnDisable, OnDestroy).
    // Written out rather than through GuardedCall::run so that the hot path of a frame dispatch does not
    // measure the callback's name; a throw is reported by GuardedCall all the same.
    template <class... Params, class... Args>
    bool invoke(const char* what, void (Component::*callback)(Params...), Args&&... args) {
        ++calling_;
        try {
            (this->*callback)(std::forward<Args>(args)...);
        } catch (...) {
            --calling_;
            GuardedCall::report(what, this, std::current_exception());
            return false;
        }
        --calling_;
        return true;
    }
    // Where a type's table takes its execution order and callbacks (the table's own header stays out of
    // this one).
    static void setTypeTraits(TypeInfo& t, int order, uint32_t callbacks);
    // A type overrides a callback when the member found through it is no longer Component's own.
    template <class Found, class Base> static constexpr uint32_t overrides(uint32_t bit) {
        return std::is_same_v<Found, Base> ? 0u : bit;
    }

    friend class Runtime;
    friend class ComponentLifecycle;
    friend class RoutineScheduler;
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
    bool layerLive_ = false;    // reported live to the systems that listen for its callbacks
    int32_t calling_ = 0;       // callbacks of this component running now (nested calls count)
    // Its position in each of the loop's dispatch lists; -1 when not in it.
    std::array<int32_t, Callback::dispatchedCount> listIndex_ = filledListIndex();
    static constexpr std::array<int32_t, Callback::dispatchedCount> filledListIndex() {
        std::array<int32_t, Callback::dispatchedCount> a{};
        a.fill(-1);
        return a;
    }
};

} // namespace engine
