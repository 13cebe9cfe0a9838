/*
 * Copies the target's local position and rotation on each update, leaving scale alone.
 */
#include "game/Effects/CopyTransform.h"

#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Effects {

ENGINE_DEFINE_TYPE(CopyTransform)

void CopyTransform::describe(engine::TypeBuilder<CopyTransform>& t) {
    t.field("target", &CopyTransform::target);
}

void CopyTransform::OnUpdate() {
    // Without a target object the transform keeps the values it was last given.
    const engine::SceneObject* source = target.get();
    if (!source) {
        return;
    }
    engine::Transform& t = transform();
    t.setLocalPosition(source->transform().localPosition());
    t.setLocalRotation(source->transform().localRotation());
}

} // namespace Effects
