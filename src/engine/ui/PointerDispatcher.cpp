#include "engine/ui/PointerDispatcher.h"

#include <glm/geometric.hpp>

#include "engine/core/base/GuardedCall.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollSnap.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

bool usable(const Component& c) {
    return c.alive() && !c.destroyPending() && c.enabled();
}

bool inside(const UiRect& rect, glm::vec2 pixels) {
    return rect.width() > 0.0f && rect.height() > 0.0f && rect.containsScreenPoint(pixels);
}

// Whether the subtree below `o` (itself included) is closed to the point: a group that lets presses
// through, a scrolling viewport the point is outside of, or a canvas of its own (raycast on its own).
bool closedTo(const SceneObject& o, glm::vec2 pixels, bool isRoot) {
    for (const auto& c : o.components()) {
        if (!usable(*c)) {
            continue;
        }
        if (const auto* group = dynamic_cast<const UiGroup*>(c.get()); group && !group->blocksInput) {
            return true;
        }
        if (dynamic_cast<const UiScrollSnap*>(c.get())) {
            const UiRect* viewport = o.getComponent<UiRect>();
            if (viewport && !inside(*viewport, pixels)) {
                return true;
            }
        }
        if (!isRoot && dynamic_cast<const Canvas*>(c.get())) {
            return true;
        }
    }
    return false;
}

// The last-drawn raycast target under the point in the subtree: the walk runs backwards through the
// drawing order (parents draw before their children, earlier siblings before later ones).
UiGraphic* topmostIn(SceneObject& o, glm::vec2 pixels, bool isRoot) {
    if (!o.activeSelf() || o.destroyPending() || closedTo(o, pixels, isRoot)) {
        return nullptr;
    }
    const auto& children = o.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (UiGraphic* hit = topmostIn((*it)->sceneObject(), pixels, false)) {
            return hit;
        }
    }
    const auto& components = o.components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        auto* graphic = dynamic_cast<UiGraphic*>(it->get());
        if (!graphic || !graphic->raycastTarget || !usable(*graphic)) {
            continue;
        }
        const UiRect* rect = graphic->rectTransform();
        if (rect && inside(*rect, pixels)) {
            return graphic;
        }
    }
    return nullptr;
}

bool isSelfOrBelow(const SceneObject& o, const SceneObject& ancestor) {
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        if (&t->sceneObject() == &ancestor) {
            return true;
        }
    }
    return false;
}

// The handler behind a handle if it may still take events: alive, not about to be destroyed, enabled
// on an active object.
PointerHandler* live(const Handle<Component>& handle) {
    Component* c = handle.get();
    if (!c || c->destroyPending() || !c->isActiveAndEnabled()) {
        return nullptr;
    }
    return dynamic_cast<PointerHandler*>(c);
}

using Callback = void (PointerHandler::*)(const PointerEvent&);

// One event to the handler behind the handle, when it is still live and takes that event.
void send(const Handle<Component>& handle, uint32_t bit, Callback callback, const char* what,
          const PointerEvent& e) {
    PointerHandler* h = live(handle);
    if (h && (h->pointerEvents() & bit)) {
        GuardedCall::run(what, handle.get(), [h, callback, &e] { (h->*callback)(e); });
    }
}

} // namespace

PointerDispatcher::Hit PointerDispatcher::raycast(const std::vector<Canvas*>& canvases, glm::vec2 pixels) {
    // Topmost first: higher sort order, and of equal ones the canvas that came later.
    order_.clear();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        if (canvas->space != CanvasSpace::Screen || !canvas->isActiveAndEnabled()) {
            continue;
        }
        // Insertion keeps ties in the order met; a screen has a handful of canvases.
        auto at = order_.end();
        while (at != order_.begin() && (*(at - 1))->sortOrder < canvas->sortOrder) {
            --at;
        }
        order_.insert(at, canvas);
    }
    for (Canvas* canvas : order_) {
        if (UiGraphic* hit = topmostIn(canvas->sceneObject(), pixels, true)) {
            return {hit, canvas};
        }
    }
    return {};
}

void PointerDispatcher::dispatch(Input& input, const std::vector<Canvas*>& canvases) {
    const glm::vec2 at = input.pointerPosition();
    if (input.pointerPressed()) {
        // A press that ended and a new one that began within the frame: the old one ends first.
        if (pressing_) {
            release(canvases, at);
        }
        press(input, canvases, at);
    }
    if (pressing_) {
        move(at);
    }
    if (pressing_ && !input.pointerHeld()) {
        release(canvases, at);
    }
}

PointerEvent PointerDispatcher::event(glm::vec2 position, glm::vec2 delta) const {
    return {position, pressPosition_, delta};
}

Component* PointerDispatcher::nearestHandler(SceneObject& from, const SceneObject* canvasObject,
                                             uint32_t mask) {
    for (Transform* t = &from.transform(); t; t = t->parent()) {
        SceneObject& o = t->sceneObject();
        for (const auto& c : o.components()) {
            if (!usable(*c) || !c->isActiveAndEnabled()) {
                continue;
            }
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->pointerEvents() & mask)) {
                return c.get();
            }
        }
        if (&o == canvasObject) {
            break;
        }
    }
    return nullptr;
}

void PointerDispatcher::press(Input& input, const std::vector<Canvas*>& canvases, glm::vec2 position) {
    pressing_ = true;
    dragging_ = false;
    dragSought_ = false;
    pressPosition_ = position;
    lastPosition_ = position;
    const Hit hit = raycast(canvases, position);
    if (!hit.graphic) {
        return;
    }
    // The UI covers this point: gameplay leaves the press alone even when nothing here takes it.
    input.claimPointer();
    SceneObject& object = hit.graphic->sceneObject();
    pressed_ = Handle<SceneObject>(&object);
    canvasObject_ = Handle<SceneObject>(&hit.canvas->sceneObject());
    downHandler_ = Handle<Component>(
        nearestHandler(object, canvasObject_.get(), PointerEvents::Down | PointerEvents::Click));
    send(downHandler_, PointerEvents::Down, &PointerHandler::OnPointerDown, "OnPointerDown",
         event(position, {0.0f, 0.0f}));
}

void PointerDispatcher::move(glm::vec2 position) {
    if (!dragging_ && !dragSought_ && glm::distance(position, pressPosition_) >= UiSystem::dragThreshold) {
        // Sought once per press, when the pointer first goes far enough: the drag may belong to another
        // handler than the press (a cell inside a scrolling list).
        dragSought_ = true;
        if (SceneObject* from = pressed_.get()) {
            dragHandler_ =
                Handle<Component>(nearestHandler(*from, canvasObject_.get(), PointerEvents::BeginDrag));
        }
        if (dragHandler_) {
            dragging_ = true;
            send(dragHandler_, PointerEvents::BeginDrag, &PointerHandler::OnBeginDrag, "OnBeginDrag",
                 event(position, position - lastPosition_));
        }
    }
    if (dragging_ && position != lastPosition_) {
        send(dragHandler_, PointerEvents::Drag, &PointerHandler::OnDrag, "OnDrag",
             event(position, position - lastPosition_));
        lastPosition_ = position;
    }
}

void PointerDispatcher::release(const std::vector<Canvas*>& canvases, glm::vec2 position) {
    const PointerEvent e = event(position, position - lastPosition_);
    const bool dragged = dragging_;
    pressing_ = false;
    dragging_ = false;
    // Where the release lands is settled before any handler runs and changes the screen.
    bool overPressed = false;
    if (!dragged && live(downHandler_)) {
        const Hit hit = raycast(canvases, position);
        overPressed =
            hit.graphic && isSelfOrBelow(hit.graphic->sceneObject(), downHandler_.get()->sceneObject());
    }
    send(downHandler_, PointerEvents::Up, &PointerHandler::OnPointerUp, "OnPointerUp", e);
    if (overPressed) {
        send(downHandler_, PointerEvents::Click, &PointerHandler::OnPointerClick, "OnPointerClick", e);
    }
    if (dragged) {
        send(dragHandler_, PointerEvents::EndDrag, &PointerHandler::OnEndDrag, "OnEndDrag", e);
    }
    pressed_.reset();
    canvasObject_.reset();
    downHandler_.reset();
    dragHandler_.reset();
}

} // namespace engine
