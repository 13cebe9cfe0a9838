/*
 * Switches a marker's two parts on or off from separate flags. Neither flag affects the other, so
 * both parts can be on together, and an unset part is skipped.
 */
#include "game/Views/WorldProgress/WorldMarker.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace Views::WorldProgress {

ENGINE_DEFINE_TYPE(WorldMarker)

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
