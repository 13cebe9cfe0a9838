#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/loop/Runtime.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Skeleton: layout, pointer events and drawing are being written on their own branches.
class UiBatcher {};

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {}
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
UiGraphic* UiSystem::raycast(glm::vec2) {
    return nullptr;
}
glm::vec2 UiSystem::screenCenter(const SceneObject&) {
    return glm::vec2(0.0f);
}
void UiSystem::onPhase(FramePhase) {}
void UiSystem::draw(Renderer&) {}

} // namespace engine
