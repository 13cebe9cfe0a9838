#pragma once

#include <glm/vec3.hpp>

namespace Utils {

// The pointer (mouse or first touch) of the current runtime in normalised screen units: the screen
// spans -1 (left, bottom) to +1 (right, top) on each axis.
class InputEx {
public:
    // The pointer position normalised; z is always 0. An axis of a screen without size reads 0.
    static glm::vec3 GetMousePos();
    // Makes the current position the reference of the next GetDelta.
    static void ResetPos();
    // Movement since the previous GetDelta or ResetPos. Zero on the frame the pointer goes down, so a
    // new touch never jumps from where the last one ended. The reference is shared by every caller: a
    // second call in the same frame returns zero. Zero while the UI has claimed the pointer (a press
    // that landed on a button, a slider, a list).
    static glm::vec3 GetDelta();

private:
    static glm::vec3 lastPos;
};

} // namespace Utils
