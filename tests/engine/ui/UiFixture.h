/*
 * Builds UI trees in code and reads back where the layout put them. A test makes a canvas, hangs
 * elements under it, runs the layout through the UI system or a runtime step, then converts points
 * of an element into canvas units or pixels. Those conversions use what the layout last wrote, so
 * they belong after it.
 */
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

// A runtime with input, the renderer (null backend) and the UI, as the program registers them, and
// helpers that build small UI trees.
class UiFixture : public ::testing::Test {
protected:
    UiFixture()
        : input(rt.addSystem<engine::Input>()), renderer(rt.addSystem<engine::Renderer>()),
          ui(rt.addSystem<engine::UiSystem>()) {
        // Input and renderer each hold a screen size and must agree. At one unit a pixel the
        // canvas centre is then (500, 1000).
        input.setScreenSize({1000, 2000});
        renderer.setTargetSize({1000, 2000});
    }

    void screen(glm::vec2 pixels) {
        input.setScreenSize(pixels);
        // The conversion to integers drops fractions, so whole pixel sizes keep the two equal.
        renderer.setTargetSize(glm::ivec2(pixels));
    }

    // A screen canvas at one unit a pixel unless told otherwise.
    engine::Canvas& canvas(const std::string& name = "Canvas",
                           engine::CanvasScale scale = engine::CanvasScale::ConstantPixels) {
        engine::SceneObject* o = rt.createObject(name);
        o->addComponent<engine::UiRect>();
        auto* c = o->addComponent<engine::Canvas>();
        c->scale = scale;
        return *c;
    }

    // An element under `parent`: anchors, pivot, size and anchored position.
    engine::UiRect& element(engine::Component& parent, const std::string& name, glm::vec2 anchorMin,
                            glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 size,
                            glm::vec2 position = {0, 0}) {
        engine::SceneObject* o = rt.createObject(name);
        o->transform().setParent(&parent.transform(), false);
        auto* r = o->addComponent<engine::UiRect>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        // Added to the span between the anchors: equal anchors make it the size itself, while -20
        // across a fully stretched 400 wide parent gives 380.
        r->sizeDelta = size;
        r->setAnchoredPosition(position);
        return *r;
    }

    // A centred element of `size`.
    engine::UiRect& box(engine::Component& parent, const std::string& name, glm::vec2 size,
                        glm::vec2 position = {0, 0}) {
        // With anchors and pivot all at the middle, `position` is the offset between the two
        // centres when the parent's pivot is central too.
        return element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    }

    engine::UiImage& image(engine::Component& parent, const std::string& name, glm::vec2 size,
                           glm::vec2 position = {0, 0}) {
        return *box(parent, name, size, position).sceneObject().addComponent<engine::UiImage>();
    }

    engine::UiText& label(engine::Component& parent, const std::string& name, glm::vec2 size,
                          const std::string& text) {
        auto* t = box(parent, name, size).sceneObject().addComponent<engine::UiText>();
        t->setText(text);
        return *t;
    }

    // The element's rectangle corners in canvas units and in drawable pixels.
    static glm::vec2 canvasPoint(const engine::UiRect& r, glm::vec2 own) {
        // The third component of 1 lets the matrix's translation apply. `own` is measured from the
        // pivot, so {0, 0} gives the pivot itself.
        return glm::vec2(r.toCanvas() * glm::vec3(own, 1.0f));
    }
    static glm::vec2 pixelPoint(const engine::UiRect& r, glm::vec2 own) {
        return glm::vec2(r.toScreen() * r.toCanvas() * glm::vec3(own, 1.0f));
    }
    static glm::vec2 minCorner(const engine::UiRect& r) { return {r.rect().x, r.rect().y}; }
    static glm::vec2 maxCorner(const engine::UiRect& r) {
        // The rectangle holds x, y, width, height: {-50, -25, 100, 50} ends at (50, 25).
        return {r.rect().x + r.rect().z, r.rect().y + r.rect().w};
    }

    // The pointer is not checked, so this relies on the renderer using its null backend.
    const engine::NullRenderBackend& recorded() { return *renderer.nullBackend(); }

    // Must stay above the references, which the constructor fills from it in declaration order.
    engine::Runtime rt;
    engine::Input& input;
    engine::Renderer& renderer;
    engine::UiSystem& ui;
};

inline ::testing::AssertionResult near2(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
    // Each axis is compared separately, limit included, and a NaN coordinate fails.
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}
