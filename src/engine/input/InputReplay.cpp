/*
 * Feeds recorded events into Input in list order through a cursor that only moves forward, so none
 * is queued twice.
 */
#include "engine/input/InputReplay.h"

#include "engine/input/Input.h"

namespace engine {

double InputReplay::prepareFrame(Input& input, int64_t frame, double fallback) {
    for (; next_ < recording_.events.size() && recording_.events[next_].frame <= frame; ++next_) {
        input.queue(recording_.events[next_].event);
    }
    return recording_.stepAt(frame, fallback);
}

} // namespace engine
