#include "game/Gameplay/DragSteering.h"

#include <cmath>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/input/Input.h"
#include "game/Gameplay/MovingSphere.h"
#include "game/Utils/InputEx.h"

namespace Gameplay {

void DragSteering::OnStart() {
    if (!movement) {
        movement = getComponent<MovingSphere>();
    }
    if (!movement) {
        engine::Log::error("DragSteering: '" + sceneObject().name() + "' has no MovingSphere to steer");
    }
}

void DragSteering::OnUpdate() {
    const engine::Input& input = engine::Input::of(runtime());
    // A press on the UI steers nothing, not even by its press alone.
    if (!movement || !input.pointerHeld() || input.pointerClaimed()) {
        return;
    }
    // Zero on the frame of the press, so the press alone points the sphere along the current heading.
    const glm::vec3 d = Utils::InputEx::GetDelta();
    moveAngle_ -= d.x * sensitivity * runtime().time().deltaTime();
    movement->SetDesiredVelocity(glm::vec3(std::cos(moveAngle_), 0.0f, std::sin(moveAngle_)));
}

void DragSteering::describe(engine::TypeBuilder<DragSteering>& t) {
    t.field("movement", &DragSteering::movement)
        .field("sensitivity", &DragSteering::sensitivity)
        .property("moveAngle", &DragSteering::MoveAngle);
}

} // namespace Gameplay
