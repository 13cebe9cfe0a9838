#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"

namespace Effects {

// Every frame, gives its object the local position and rotation of `target` (local values: under
// different parents the two end up at different world placements).
class CopyTransform : public engine::Component {
    ENGINE_TYPE(CopyTransform, engine::Component)

public:
    engine::Handle<engine::SceneObject> target;

    void OnUpdate() override;

private:
    static void describe(engine::TypeBuilder<CopyTransform>& t);
};

} // namespace Effects
