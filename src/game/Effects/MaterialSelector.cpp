/*
 * Puts one entry of a material list on a renderer; the current choice is kept nowhere but in the
 * renderer.
 */
#include "game/Effects/MaterialSelector.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace Effects {

ENGINE_DEFINE_TYPE(MaterialSelector)

void MaterialSelector::describe(engine::TypeBuilder<MaterialSelector>& t) {
    t.field("materials", &MaterialSelector::materials);
    t.field("meshRenderer", &MaterialSelector::meshRenderer);
}

void MaterialSelector::Select(int index) {
    engine::MeshRenderer* renderer = meshRenderer.get();
    // An empty list rejects index 0 too, since 0 >= 0 holds.
    if (!renderer || index < 0 || static_cast<size_t>(index) >= materials.size()) {
        return;
    }
    renderer->material = materials[static_cast<size_t>(index)];
}

} // namespace Effects
