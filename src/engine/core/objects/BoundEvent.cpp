#include "engine/core/objects/BoundEvent.h"

namespace engine {

// Filled in with the field kind that loads and checks the calls.
void BoundEvent::raise() const {}
void BoundEvent::raise(const Value&) const {}

} // namespace engine
