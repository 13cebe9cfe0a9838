/*
 * Enlarges the element on pointer down and restores it on pointer up. Both handlers start from the
 * scale saved in OnStart, so repeated presses do not compound: at 1.4, a second press gives 1.4,
 * not 1.96.
 */
#include "game/Utils/BumpOnClick.h"

#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Utils {

ENGINE_DEFINE_TYPE(BumpOnClick)

void BumpOnClick::describe(engine::TypeBuilder<BumpOnClick>& t) {
    t.field("DownScale", &BumpOnClick::DownScale);
}

void BumpOnClick::OnStart() {
    localScale = transform().localScale();
}

uint32_t BumpOnClick::pointerEvents() const {
    return engine::PointerEvents::Down | engine::PointerEvents::Up;
}

void BumpOnClick::OnPointerDown(const engine::PointerEvent&) {
    transform().setLocalScale(localScale * DownScale);
}

void BumpOnClick::OnPointerUp(const engine::PointerEvent&) {
    transform().setLocalScale(localScale);
}

} // namespace Utils
