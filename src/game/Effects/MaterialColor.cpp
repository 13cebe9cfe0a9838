/*
 * Tints one object at start: OnStart asks the mesh renderer for its material instance and writes
 * the described Color into it, doing nothing when either is missing.
 */
#include "game/Effects/MaterialColor.h"

#include "engine/core/objects/Material.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace Effects {

ENGINE_DEFINE_TYPE(MaterialColor)

void MaterialColor::describe(engine::TypeBuilder<MaterialColor>& t) {
    t.requireComponent<engine::MeshRenderer>();
    t.field("Color", &MaterialColor::Color);
}

void MaterialColor::OnStart() {
    if (auto* renderer = getComponent<engine::MeshRenderer>()) {
        if (engine::Material* own = renderer->materialInstance()) {
            own->setColor("_Color", Color);
        }
    }
}

} // namespace Effects
