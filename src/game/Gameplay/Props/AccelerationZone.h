#pragma once

#include "engine/core/objects/Component.h"

namespace engine {
class Collider;
}

namespace Gameplay {

// On an object with a trigger volume: brings every body inside up to `speed` along the zone's own up
// axis, at most `acceleration` per second per second (a jump pad's launch, or a tilted boost lane). A
// body already that fast or faster keeps its speed. The rolling sphere is kept from snapping back onto
// the ground while it is pushed.
class AccelerationZone : public engine::Component {
    ENGINE_TYPE(AccelerationZone, engine::Component)

public:
    // m/s², ≥ 0; 0 sets the speed in one step.
    float acceleration = 10.0f;
    // m/s along the zone's local up axis, ≥ 0.
    float speed = 10.0f;

    void OnTriggerBegin(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<AccelerationZone>& t);

private:
    void Accelerate(engine::Collider& other);
};

} // namespace Gameplay
