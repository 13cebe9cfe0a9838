#pragma once

#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

namespace Effects {

// Swaps a renderer's material for one of a list on request (bound to inspector events).
class MaterialSelector : public engine::Component {
    ENGINE_TYPE(MaterialSelector, engine::Component)

public:
    std::vector<engine::Material*> materials;
    engine::Handle<engine::MeshRenderer> meshRenderer;

    // Gives meshRenderer the shared material materials[index]; an index out of range or a missing
    // renderer changes nothing.
    void Select(int index);

private:
    static void describe(engine::TypeBuilder<MaterialSelector>& t);
};

} // namespace Effects
