#include "game/Utils/InputEx.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace Utils {

glm::vec3 InputEx::lastPos{0.0f};

namespace {

// Before the window exists the screen may have no size; the centre beats a NaN that would stick in
// lastPos until the next press.
float normalise(float pixels, float extent) {
    return extent > 0.0f ? (pixels / extent - 0.5f) * 2.0f : 0.0f;
}

} // namespace

glm::vec3 InputEx::GetMousePos() {
    const engine::Input& input = engine::Input::of(engine::Runtime::current());
    const glm::vec2 pointer = input.pointerPosition();
    const glm::vec2 screen = input.screenSize();
    // Pointer pixels are 2D, so there is no depth to scale.
    return {normalise(pointer.x, screen.x), normalise(pointer.y, screen.y), 0.0f};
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
