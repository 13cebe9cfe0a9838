#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/objects/Handle.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Canvas;
class Component;
class Input;
class SceneObject;
class UiGraphic;

// Turns the pointer's changes of a frame into pointer events on UI elements (the rules are in
// PointerHandler.h and docs/ui.md). It keeps one press at a time: the object the press hit, the handler
// that took its Down and the one that took its drag, all by weak handle, so a handler destroyed or
// disabled mid-press simply gets nothing more. Every call into a handler is a guarded call.
class PointerDispatcher {
public:
    // The topmost raycast target under a point in drawable pixels among the screen canvases, and the
    // canvas it belongs to; both null when the point is over no UI.
    struct Hit {
        UiGraphic* graphic = nullptr;
        Canvas* canvas = nullptr;
    };
    Hit raycast(const std::vector<Canvas*>& canvases, glm::vec2 pixels);

    // Reads the frame's press, release and position from Input (after the frame's layout) and calls the
    // handlers; a press over the UI claims the pointer.
    void dispatch(Input& input, const std::vector<Canvas*>& canvases);

private:
    void press(Input& input, const std::vector<Canvas*>& canvases, glm::vec2 position);
    void move(glm::vec2 position);
    void release(const std::vector<Canvas*>& canvases, glm::vec2 position);

    // The nearest enabled component on an active object, from `from` up to the canvas's object, that
    // takes any of the events in `mask`.
    static Component* nearestHandler(SceneObject& from, const SceneObject* canvasObject, uint32_t mask);
    PointerEvent event(glm::vec2 position, glm::vec2 delta) const;

    std::vector<Canvas*> order_; // screen canvases, topmost first (reused)

    bool pressing_ = false;
    bool dragging_ = false;
    bool dragSought_ = false; // the pointer went far enough and a drag handler was looked for
    glm::vec2 pressPosition_{0.0f};
    glm::vec2 lastPosition_{0.0f};
    Handle<SceneObject> pressed_;      // what the press hit
    Handle<SceneObject> canvasObject_; // the canvas it hit in
    Handle<Component> downHandler_;
    Handle<Component> dragHandler_;
};

} // namespace engine
