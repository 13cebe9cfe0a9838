#pragma once

#include "engine/core/objects/Component.h"

namespace Effects {

// Every frame, puts its object at the main camera's world position. Without a main camera it stays.
class FollowCameraPosition : public engine::Component {
    ENGINE_TYPE(FollowCameraPosition, engine::Component)

public:
    void OnUpdate() override;

private:
    static void describe(engine::TypeBuilder<FollowCameraPosition>& t);
};

} // namespace Effects
