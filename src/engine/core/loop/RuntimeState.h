#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/data/Assets.h"
#include "engine/core/loop/ComponentLifecycle.h"
#include "engine/core/loop/FrameSystem.h"
#include "engine/core/loop/RoutineScheduler.h"
#include "engine/core/loop/Scenes.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"

namespace engine {

class Runtime;

// What a runtime holds, behind Runtime's pointer: only the loop's own sources include this header.
struct RuntimeState {
    explicit RuntimeState(Runtime& runtime) : routines(time), lifecycle(routines), scenes(runtime) {}

    Time time;
    Assets assets;
    RoutineScheduler routines;
    ComponentLifecycle lifecycle;
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<std::shared_ptr<Anchor>> pendingAnchors; // what destroy() queued, observed weakly
    Scenes scenes; // loaded, active and kept-alive scenes, pending loads and unloads
    // In registration order; each phase calls the systems that declared it, in that order.
    std::vector<std::pair<std::type_index, std::unique_ptr<FrameSystem>>> systems;
    std::array<std::vector<FrameSystem*>, framePhaseCount> phaseSystems;
    uint64_t nextSequence = 1;
    uint64_t hierarchyListScans = 0;
    bool slowFrameLogged = false; // dropped fixed steps are logged once per run
};

} // namespace engine
