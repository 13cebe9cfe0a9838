/*
 * Implements the component calls that need the full runtime, object and type table. Transform,
 * runtime and routine calls all go through the owning object, so object_ must be set before any of
 * them.
 */
#include "engine/core/objects/Component.h"

#include "engine/core/loop/RoutineScheduler.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

Component::~Component() = default;

ENGINE_DEFINE_TYPE(Component)

bool componentIsA(const Component& c, const TypeInfo& type) {
    return c.typeInfo().isA(type);
}

// Creation order breaks ties: with equal execution orders, sequence 3 runs before sequence 7,
// while order -1 precedes order 0 whatever the sequences.
bool Component::runsBefore(const Component* a, const Component* b) {
    const int oa = a->typeInfo().executionOrder();
    const int ob = b->typeInfo().executionOrder();
    return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
}

void Component::setTypeTraits(TypeInfo& t, int order, uint32_t callbacks) {
    t.executionOrder_ = order;
    t.callbacks_ = callbacks;
}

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
    // Before creation only the flag changes; afterwards the runtime must refresh the component,
    // and enabled_ already holds the new value by then.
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
