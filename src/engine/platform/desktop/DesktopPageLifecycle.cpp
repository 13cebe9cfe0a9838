/*
 * Page events have no effect here: a listener passed in is dropped without being called.
 */
#include "engine/platform/PageLifecycle.h"

namespace engine {

void PageLifecycle::listen(Listener) {}

void PageLifecycle::stopListening() {}

void PageLifecycle::keepWrites() {}

} // namespace engine
