/*
 * Describes the fields shared by drawn UI elements to reflection, declares that they require a
 * UiRect, and looks that rectangle up on each `rectTransform` call.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/ui/UiRect.h"

namespace engine {

ENGINE_DEFINE_TYPE(UiGraphic)

void UiGraphic::describe(TypeBuilder<UiGraphic>& t) {
    t.requireComponent<UiRect>();
    t.field("color", &UiGraphic::color);
    t.field("raycastTarget", &UiGraphic::raycastTarget);
}

UiRect* UiGraphic::rectTransform() const {
    return getComponent<UiRect>();
}

} // namespace engine
