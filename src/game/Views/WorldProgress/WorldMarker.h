#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/ui/UiImage.h"

namespace Views::WorldProgress {

// One level of the world progress bar: a current-level mark and a finished-level mark.
class WorldMarker : public engine::Component {
    ENGINE_TYPE(WorldMarker, engine::Component)

public:
    engine::Handle<engine::UiImage> Active;
    engine::Handle<engine::UiImage> Finished;

    // Enables or disables the two images themselves; the marker's object stays active.
    void SetStatus(bool active, bool finished);

    static void describe(engine::TypeBuilder<WorldMarker>& t);
};

} // namespace Views::WorldProgress
