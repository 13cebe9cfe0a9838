#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Skeleton: layout, pointer events and drawing are being written on their own branches.
class UiBatcher {};

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime), pointer_(std::make_unique<PointerDispatcher>()) {}
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::of(Runtime& runtime) {
    return runtime.system<UiSystem>();
}

void UiSystem::addCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
    }
}

void UiSystem::removeCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void UiSystem::layout() {}
UiGraphic* UiSystem::raycast(glm::vec2 pixels) {
    return pointer_->raycast(canvases_, pixels).graphic;
}

glm::vec2 UiSystem::screenCenter(const SceneObject& element) {
    const UiRect* rect = element.getComponent<UiRect>();
    if (!rect) {
        return glm::vec2(0.0f);
    }
    const glm::vec4 r = rect->rect();
    const glm::vec3 centre =
        rect->toScreen() * rect->toCanvas() * glm::vec3(r.x + r.z * 0.5f, r.y + r.w * 0.5f, 1.0f);
    return {centre.x, centre.y};
}

void UiSystem::onPhase(FramePhase phase) {
    if (phase != FramePhase::Input) {
        return;
    }
    layout();
    if (Input* input = runtime_.findSystem<Input>()) {
        pointer_->dispatch(*input, canvases_);
    }
}
void UiSystem::draw(Renderer&) {}

} // namespace engine
