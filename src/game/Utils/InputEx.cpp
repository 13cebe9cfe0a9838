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
    if (engine::Input::of(engine::Runtime::current()).pointerPressed()) {
        lastPos = GetMousePos();
    }
    const glm::vec3 current = GetMousePos();
    const glm::vec3 delta = current - lastPos;
    lastPos = current;
    return delta;
}

} // namespace Utils
