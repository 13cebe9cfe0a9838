#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace engine {

enum class InputEventKind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };

// One input event as it waits in Input's queue: a pointer event at a position in drawable pixels (a
// release keeps the position the pointer had when it was queued), or a key event by the key's name.
struct InputEvent {
    InputEventKind kind = InputEventKind::PointerMove;
    glm::vec2 position{0.0f};
    std::string key;

    bool operator==(const InputEvent&) const = default;
};

} // namespace engine
