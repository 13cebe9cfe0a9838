/*
 * Keeps one list of canvases and runs layout, pointer dispatch and drawing over it. Layout happens
 * twice in a frame: at the input phase, so pointers are tested against current rectangles, and
 * again just before drawing, so changes made in between are shown. Both passes take their size and
 * camera from screenPixels() and mainViewProjection(), so the batcher gets the same screen and
 * matrix the layout used.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {
const glm::vec2 kHeadlessScreen{1080.0f, 1920.0f};
}

// If the runtime has no renderer at this point, nothing is connected and draw() does not run for
// this system.
UiSystem::UiSystem(Runtime& runtime)
    : runtime_(runtime), layout_(std::make_unique<UiLayout>()), batcher_(std::make_unique<UiBatcher>()),
      pointer_(std::make_unique<PointerDispatcher>()) {
    canvases_.reserve(16);
    // Registered after the renderer, so it is there to draw over.
    if (Renderer* renderer = runtime_.findSystem<Renderer>()) {
        overlay_ = renderer->overlay.connect([this](Renderer& r) { draw(r); });
    }
}
// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::of(Runtime& runtime) {
    return runtime.system<UiSystem>();
}

void UiSystem::addCanvas(Canvas& canvas) {
    // A second registration is ignored; a duplicate entry would be laid out twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
    }
}

void UiSystem::removeCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

glm::vec2 UiSystem::screenPixels() const {
    if (const Input* input = runtime_.findSystem<Input>()) {
        const glm::vec2 size = input->screenSize();
        // A size that is zero on either axis falls through to the next source, so the result is
        // positive on both axes and mainViewProjection() can divide by its height.
        if (size.x > 0.0f && size.y > 0.0f) {
            return size;
        }
    }
    if (const Renderer* renderer = runtime_.findSystem<Renderer>()) {
        const glm::ivec2 size = renderer->targetSize();
        if (size.x > 0 && size.y > 0) {
            return glm::vec2(size);
        }
    }
    return kHeadlessScreen;
}

Camera* UiSystem::mainCamera() const {
    const Renderer* renderer = runtime_.findSystem<Renderer>();
    if (!renderer) {
        return nullptr;
    }
    // The live main camera; without one, the first live camera.
    if (Camera* main = Camera::mainAmong(renderer->cameras())) {
        return main;
    }
    for (Camera* c : renderer->cameras()) {
        if (c->isActiveAndEnabled()) {
            return c;
        }
    }
    return nullptr;
}

glm::mat4 UiSystem::mainViewProjection(glm::vec2 screen) const {
    if (const Camera* camera = mainCamera()) {
        return camera->projectionMatrix(screen.x / screen.y) * camera->viewMatrix();
    }
    return glm::mat4(1.0f);
}

void UiSystem::layout() {
    const glm::vec2 screen = screenPixels();
    const glm::mat4 viewProjection = mainViewProjection(screen);
    for (Canvas* canvas : canvases_) {
        if (canvas->isActiveAndEnabled() && !UiLayout::nested(*canvas)) {
            layout_->layoutCanvas(*canvas, screen, viewProjection);
        }
    }
}

UiGraphic* UiSystem::raycast(glm::vec2 pixels) {
    return pointer_->raycast(canvases_, pixels).graphic;
}

glm::vec2 UiSystem::screenCenter(const SceneObject& element) {
    const UiRect* rect = element.getComponent<UiRect>();
    if (!rect) {
        return glm::vec2(0.0f);
    }
    const glm::vec4 r = rect->rect();
    // The rectangle is corner plus size: (10, 20, 100, 40) has its centre at (60, 40). The third
    // component is 1 so that the translation in the 3x3 matrices applies.
    const glm::vec3 centre(r.x + r.z * 0.5f, r.y + r.w * 0.5f, 1.0f);
    return glm::vec2(rect->toScreen() * rect->toCanvas() * centre);
}

void UiSystem::onPhase(FramePhase phase) {
    if (phase == FramePhase::Input) {
        layout();
        if (Input* input = runtime_.findSystem<Input>()) {
            pointer_->dispatch(*input, canvases_);
        }
    }
}

void UiSystem::draw(Renderer& renderer) {
    layout();
    const glm::vec2 screen = screenPixels();
    lastDrawCalls_ = batcher_->draw(canvases_, renderer.backend(), screen, mainViewProjection(screen));
    renderer.countOverlayDraws(lastDrawCalls_);
}

UiBatcher& UiSystem::batcher() {
    return *batcher_;
}

} // namespace engine
