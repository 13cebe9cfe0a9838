#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/loop/DispatchList.h"
#include "engine/core/objects/Component.h"

namespace engine {

class FrameSystem;
class RoutineScheduler;
class SceneObject;

// The lifecycle of the runtime's components: creation, enabling and disabling, the starts still to run,
// one dispatch list per frame callback, teardown, and telling the systems that listen for a type's
// callbacks when one of its components becomes live for them or stops being so. A new frame callback is
// one more row in `frameCallbacks` (and its bit in Callback).
class ComponentLifecycle {
public:
    explicit ComponentLifecycle(RoutineScheduler& routines);
    ComponentLifecycle(const ComponentLifecycle&) = delete;
    ComponentLifecycle& operator=(const ComponentLifecycle&) = delete;

    struct FrameCallback {
        void (Component::*call)();
        const char* name;
    };
    // Row i is the callback of bit i of Callback.
    static constexpr std::array<FrameCallback, Callback::dispatchedCount> frameCallbacks = {{
        {&Component::OnUpdate, "OnUpdate"},
        {&Component::OnLateUpdate, "OnLateUpdate"},
        {&Component::OnPhysicsStep, "OnPhysicsStep"},
    }};
    static constexpr size_t indexOf(uint32_t callbackBit) {
        size_t i = 0;
        while ((1u << i) != callbackBit) {
            ++i;
        }
        return i;
    }

    // Runs one frame callback on every component that gets it, in execution order then creation order.
    void dispatch(size_t callbackIndex);
    void runPendingStarts();

    // OnCreate, then OnEnable when enabled on an active object.
    void create(Component& c);
    // Enables or disables after a change of its enabled flag or its object's activity.
    void refresh(Component& c);
    // A subtree whose activity in the hierarchy changed: parent before child.
    void activeChanged(SceneObject& root, bool wasActive);
    // OnDisable (when live), OnDestroy (when created), routines stopped; the component is marked destroyed.
    void teardown(Component& c);

    void addListener(FrameSystem& system);
    void removeListener(FrameSystem& system);

    size_t dispatchCount(size_t callbackIndex) const { return lists_[callbackIndex].size(); }

private:
    template <size_t... I>
    static std::array<DispatchList, sizeof...(I)> makeLists(std::index_sequence<I...>) {
        return {DispatchList(I)...};
    }
    void addToLists(Component& c);
    void removeFromLists(Component& c);
    // Live for the listening systems: created on an object active in the hierarchy, not destroyed.
    void updateLayerLive(Component& c);
    void setLayerLive(Component& c, bool live);

    RoutineScheduler& routines_;
    std::array<DispatchList, Callback::dispatchedCount> lists_ =
        makeLists(std::make_index_sequence<Callback::dispatchedCount>{});
    std::vector<Component*> pendingStart_;
    std::vector<FrameSystem*> listeners_;
    uint32_t listenedCallbacks_ = 0;
};

} // namespace engine
