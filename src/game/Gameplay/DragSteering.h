#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace Gameplay {

class MovingSphere;

// Steers a MovingSphere by dragging the primary pointer (a finger, or the mouse standing in for one):
// while the pointer is held, its sideways movement turns the heading, and the heading is the sphere's
// desired direction. Dragging right turns clockwise seen from above. The press alone already sets the
// direction (straight ahead, +Z, to begin with); releasing changes nothing, so the sphere keeps rolling.
// A press the UI has claimed (Input::pointerClaimed) is ignored from its press to its release.
//
// Reads the pointer through Utils::InputEx, whose movement reference is shared: one steering component
// per scene.
class DragSteering : public engine::Component {
    ENGINE_TYPE(DragSteering, engine::Component)

public:
    // The sphere it steers; the one on its own object when left empty.
    engine::Handle<MovingSphere> movement;
    // Radians of heading per screen unit dragged (the screen spans 2 units) per second of frame time.
    float sensitivity = 5.0f;

    // Radians about world up from +X toward +Z; the desired direction is (cos, 0, sin).
    float MoveAngle() const { return moveAngle_; }

    void OnStart() override;
    void OnUpdate() override;

    static void describe(engine::TypeBuilder<DragSteering>& t);

private:
    float moveAngle_ = 1.5707963267948966f; // π/2: straight ahead
};

} // namespace Gameplay
