/*
 * Switches a screen's whole scene object on or off, and registers both actions as operations.
 * Derived screens can override them, as both are virtual.
 */
#include "game/ProtoUI/ScreenBase.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace OstrelProtoUI::Core {

ENGINE_DEFINE_TYPE(ScreenBase)

void ScreenBase::describe(engine::TypeBuilder<ScreenBase>& t) {
    t.operation("Show", &ScreenBase::Show);
    t.operation("Hide", &ScreenBase::Hide);
}

void ScreenBase::Show() {
    sceneObject().setActive(true);
}

void ScreenBase::Hide() {
    sceneObject().setActive(false);
}

} // namespace OstrelProtoUI::Core
