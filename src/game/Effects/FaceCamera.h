#pragma once

#include "engine/core/objects/Component.h"

namespace Effects {

// After every frame's updates, turns its object to the main camera's orientation, so a flat object
// faces the screen. Without a main camera it stays as it is.
class FaceCamera : public engine::Component {
    ENGINE_TYPE(FaceCamera, engine::Component)

public:
    void OnLateUpdate() override;

private:
    static void describe(engine::TypeBuilder<FaceCamera>& t);
};

} // namespace Effects
