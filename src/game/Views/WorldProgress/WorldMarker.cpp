/*
 * Switches a marker's two images independently, so both, one or neither may show, and leaves out
 * an image that is not assigned.
 */
#include "game/Views/WorldProgress/WorldMarker.h"

namespace Views::WorldProgress {

void WorldMarker::describe(engine::TypeBuilder<WorldMarker>& t) {
    t.field("Active", &WorldMarker::Active);
    t.field("Finished", &WorldMarker::Finished);
}

void WorldMarker::SetStatus(bool active, bool finished) {
    if (Active) {
        Active->setEnabled(active);
    }
    if (Finished) {
        Finished->setEnabled(finished);
    }
}

} // namespace Views::WorldProgress
