/*
 * Reaches the transform, the runtime and its routine scheduler through the owning scene object, so
 * object_ must be set before those calls.
 */
#include "engine/core/objects/Component.h"

#include "engine/core/loop/RoutineScheduler.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}
Runtime& Component::runtime() const {
    return object_->runtime();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    // Before creation only the flag is stored; afterwards the runtime is told, and it sees the new
    // value because the flag is set first.
    if (created_) {
        object_->runtime().refreshComponent(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine) {
    return runtime().routines().start(*this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) {
    runtime().routines().stop(id);
}
void Component::stopAllRoutines() {
    runtime().routines().stopAll(*this);
}

} // namespace engine
