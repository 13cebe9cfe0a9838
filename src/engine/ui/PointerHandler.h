#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

// A pointer event on a UI element, in drawable pixels with the origin at the bottom-left corner (as
// Input reports them).
struct PointerEvent {
    glm::vec2 position{0.0f};      // where the pointer is now
    glm::vec2 pressPosition{0.0f}; // where it went down
    glm::vec2 delta{0.0f};         // moved since the last event of this press
};

namespace PointerEvents {
inline constexpr uint32_t Down = 1u << 0;
inline constexpr uint32_t Up = 1u << 1;
inline constexpr uint32_t Click = 1u << 2;
inline constexpr uint32_t BeginDrag = 1u << 3;
inline constexpr uint32_t Drag = 1u << 4;
inline constexpr uint32_t EndDrag = 1u << 5;
} // namespace PointerEvents

// Implemented by components that take pointer events on UI elements (beside engine::Component):
//     class StartScreenPanel : public engine::Component, public engine::PointerHandler
// The UI finds the topmost raycast target under a press; the nearest object from it up to its canvas
// with a component that takes Down (or Click) receives Down, then Up on release, and Click when the
// release is over the same object and no drag began. Drags go to the nearest component that takes
// BeginDrag, once the pointer has moved `UiSystem::dragThreshold` pixels. Only enabled components of
// active objects receive events.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Which of the calls below this component takes (PointerEvents bits).
    virtual uint32_t pointerEvents() const = 0;

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

} // namespace engine
