#include "game/Utils/InputEx.h"

#include "engine/core/loop/Runtime.h"
#include "engine/input/Input.h"

namespace Utils {

glm::vec3 InputEx::lastPos{0.0f};

glm::vec3 InputEx::GetMousePos() {
    // Pointer pixels are 2D, so there is no depth to scale.
    return glm::vec3(engine::Input::of(engine::Runtime::current()).pointerNormalised(), 0.0f);
}

void InputEx::ResetPos() {
    lastPos = GetMousePos();
}

glm::vec3 InputEx::GetDelta() {
    const engine::Input& input = engine::Input::of(engine::Runtime::current());
    if (input.pointerPressed()) {
        lastPos = GetMousePos();
    }
    const glm::vec3 current = GetMousePos();
    // A press on the UI is the UI's: its drag moves nothing here, and the reference follows it so the
    // next press of gameplay does not start from a stale place.
    if (input.pointerClaimed()) {
        lastPos = current;
        return glm::vec3(0.0f);
    }
    const glm::vec3 delta = current - lastPos;
    lastPos = current;
    return delta;
}

} // namespace Utils
