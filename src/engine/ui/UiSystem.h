#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/base/Connection.h"
#include "engine/core/loop/FrameSystem.h"
#include "engine/core/objects/Handle.h"

namespace engine {

class Camera;
class Canvas;
class Component;
class Renderer;
class Runtime;
class SceneObject;
class UiGraphic;
class UiBatcher;
class PointerDispatcher;
class UiLayout;

// The UI of a runtime. At the input phase (registered after Input) it lays out every live canvas and
// turns the frame's pointer changes into pointer events on UI elements; a press that lands on a raycast
// target claims the pointer until its release (Input::pointerClaimed), so gameplay never also steers
// with it. At the renderer's overlay it lays out again and draws the canvases over the 3D view: screen
// canvases by sort order, world canvases first; quads batched by atlas page (sprites and glyphs share
// pages), so a screen costs a draw call per page and clip change. Headless runs lay out and batch the
// same; the null backend records the draws.
//
// A steady frame (no text changes, no new pictures) allocates nothing.
class UiSystem : public FrameSystem {
public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem() override;
    static UiSystem& of(Runtime& runtime);

    // Pixels the pointer must move from its press before a drag begins.
    static constexpr float dragThreshold = 12.0f;

    // Lays out every live canvas now (tests, and components that read rectangles before a frame).
    void layout();
    // The topmost raycast target under a point in drawable pixels, or null.
    UiGraphic* raycast(glm::vec2 pixels);
    // The screen point (drawable pixels) of an element's rectangle centre, as of the last layout; a
    // script presses a button there.
    static glm::vec2 screenCenter(const SceneObject& element);

    // Draw calls of the last UI drawing (also in RenderStats::drawCalls).
    int32_t lastDrawCalls() const { return lastDrawCalls_; }

    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    FramePhases phases() const override { return {FramePhase::Input}; }
    void onPhase(FramePhase phase) override;

    // The drawable size the UI lays out for: the input's screen, else the renderer's picture, else
    // the headless default.
    glm::vec2 screenPixels() const;
    // The camera world canvases are seen through: the live one tagged "MainCamera", else the first.
    Camera* mainCamera() const;

    // The drawing's atlas, fonts and text caches (tests, benches).
    UiBatcher& batcher();

private:
    void draw(Renderer& renderer);
    glm::mat4 mainViewProjection(glm::vec2 screen) const;

    Runtime& runtime_;
    std::vector<Canvas*> canvases_;
    std::unique_ptr<UiLayout> layout_;
    std::unique_ptr<UiBatcher> batcher_;
    std::unique_ptr<PointerDispatcher> pointer_;
    Connection overlay_;
    int32_t lastDrawCalls_ = 0;
};

} // namespace engine
