/*
 * Switches the screen's whole object, children included. Derived screens fill in their text first
 * and then call this Show.
 */
#include "game/ProtoUI/ScreenBase.h"

#include "engine/core/objects/SceneObject.h"

namespace OstrelProtoUI::Core {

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
