/*
 * Sets up a screen of canvases, elements and pointer probes, then plays pointer input into it one
 * frame at a time. Each press, move or release is handed to the input and followed by a step of
 * the runtime; probes append what they receive to one shared journal, which a test reads and
 * empties through taken(). Rectangles are written as soon as an element is created, so positions
 * hold before the first frame has run a layout.
 */
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "support/RuntimeWith.h"

namespace uitest {

// What pointer probes received, as "<object>.<event>".
inline std::vector<std::string>& journal() {
    // One vector for the whole process, since a static in an inline function is shared by every
    // source that includes it. It outlives each fixture, which is why the fixture clears it on
    // both ends.
    static std::vector<std::string> entries;
    return entries;
}

// Takes the pointer events it is told to and writes each to the journal.
class PointerProbe : public engine::Component, public engine::PointerHandler {
    ENGINE_TYPE_INLINE(PointerProbe, engine::Component)

public:
    uint32_t takes = engine::PointerEvents::Down | engine::PointerEvents::Up | engine::PointerEvents::Click |
                     engine::PointerEvents::BeginDrag | engine::PointerEvents::Drag |
                     engine::PointerEvents::EndDrag;
    // Run after the entry is written (a handler that destroys, throws, hides).
    std::function<void(PointerProbe&, const std::string&)> react;
    engine::PointerEvent last;

    uint32_t pointerEvents() const override { return takes; }
    void OnPointerDown(const engine::PointerEvent& e) override { note("Down", e); }
    void OnPointerUp(const engine::PointerEvent& e) override { note("Up", e); }
    void OnPointerClick(const engine::PointerEvent& e) override { note("Click", e); }
    void OnBeginDrag(const engine::PointerEvent& e) override { note("BeginDrag", e); }
    void OnDrag(const engine::PointerEvent& e) override { note("Drag", e); }
    void OnEndDrag(const engine::PointerEvent& e) override { note("EndDrag", e); }

    static void describe(engine::TypeBuilder<PointerProbe>&) {}

private:
    void note(const std::string& event, const engine::PointerEvent& e) {
        // The event and the journal entry are stored first, so react can read both. Nothing here
        // touches the probe after react returns, which leaves react free to destroy it. An empty
        // react is skipped because calling an empty std::function throws.
        last = e;
        journal().push_back(sceneObject().name() + "." + event);
        if (react) {
            react(*this, event);
        }
    }
};

// A 1080 × 1920 screen with canvases of one canvas unit a pixel. Elements are placed by their rectangle
// in the parent's rectangle (x, y of the bottom-left corner, width, height) through anchors at the
// parent's bottom-left corner, so the layout finds the same rectangles the fixture writes at once.
class UiScreenFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    UiScreenFixture() {
        journal().clear();
        input().setScreenSize({1080.0f, 1920.0f});
    }
    ~UiScreenFixture() override { journal().clear(); }

    engine::Input& input() { return engine::Input::of(rt); }
    engine::UiSystem& ui() { return engine::UiSystem::of(rt); }

    engine::SceneObject* canvas(const std::string& name, int32_t sortOrder = 0,
                                engine::CanvasSpace space = engine::CanvasSpace::Screen) {
        engine::SceneObject* o = rt.createObject(name);
        engine::UiRect* rect = o->addComponent<engine::UiRect>();
        // With anchors and pivot all at zero, sizeDelta is the plain size and the anchored
        // position is the offset of the bottom-left corner.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 0.0f};
        rect->sizeDelta = {1080.0f, 1920.0f};
        auto* c = o->addComponent<engine::Canvas>();
        c->scale = engine::CanvasScale::ConstantPixels;
        c->sortOrder = sortOrder;
        c->space = space;
        rect->setLayout({0.0f, 0.0f, 1080.0f, 1920.0f}, glm::mat3(1.0f), glm::mat3(1.0f));
        return o;
    }

    // An element with an image (a raycast target) unless asked otherwise.
    engine::SceneObject* element(engine::SceneObject& parent, const std::string& name, glm::vec4 r,
                                 bool image = true) {
        engine::SceneObject* o = rt.createObject(name);
        o->transform().setParent(&parent.transform(), false);
        engine::UiRect* rect = o->addComponent<engine::UiRect>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 0.0f};
        rect->sizeDelta = {r.z, r.w};
        rect->setAnchoredPosition({r.x, r.y});
        if (image) {
            o->addComponent<engine::UiImage>();
        }
        // Comes last because it reads the size and position set above.
        placeNow(*o);
        return o;
    }

    // Writes the rectangle the layout would give an element placed by `element` (and its subtree).
    static void placeNow(engine::SceneObject& o) {
        glm::vec2 origin(0.0f);
        // Sums the offsets of the ancestors below the canvas; the canvas itself adds nothing. Each
        // of those ancestors must have a UiRect, as its position is read unchecked. For an element
        // at {100, 200} in a parent at {10, 20}, origin is {10, 20} and the element lands at {110,
        // 220}.
        for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) {
            if (t->sceneObject().getComponent<engine::Canvas>()) {
                break;
            }
            const auto* rect = t->sceneObject().getComponent<engine::UiRect>();
            origin += rect->anchoredPosition();
        }
        auto* rect = o.getComponent<engine::UiRect>();
        const glm::vec2 at = origin + rect->anchoredPosition();
        glm::mat3 toCanvas(1.0f);
        // glm matrices are indexed by column, so this sets the translation. The rectangle starts
        // at its own origin and the matrix carries it to the canvas. Rotation and scale are left
        // out, so the result matches the layout only for elements that have neither.
        toCanvas[2] = glm::vec3(at, 1.0f);
        rect->setLayout({0.0f, 0.0f, rect->sizeDelta.x, rect->sizeDelta.y}, toCanvas, glm::mat3(1.0f));
        // Children are rewritten too, so calling this on a moved parent carries its subtree along.
        // A child without a UiRect is skipped with everything under it.
        for (engine::Transform* child : o.transform().children()) {
            if (child->sceneObject().getComponent<engine::UiRect>()) {
                placeNow(child->sceneObject());
            }
        }
    }

    PointerProbe* probe(engine::SceneObject& o, uint32_t takes) {
        auto* p = o.addComponent<PointerProbe>();
        p->takes = takes;
        return p;
    }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            rt.step(kFrame);
        }
    }
    void press(glm::vec2 at) {
        // The input call comes before the step, so the frame that runs next sees it. One press
        // therefore costs exactly one frame, which matters to a test that counts frames or time.
        input().pointerDown(at);
        frames();
    }
    void moveTo(glm::vec2 at) {
        input().pointerMove(at);
        frames();
    }
    void release() {
        input().pointerUp();
        frames();
    }
    // Returns the entries and leaves the journal empty, so the next call holds only what came
    // after this one.
    std::vector<std::string> taken() { return std::exchange(journal(), {}); }

    testing_support::RuntimeWith<engine::Input, engine::Tweens, engine::UiSystem> rt;
};

} // namespace uitest
