#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/data/MeshData.h"
#include "engine/core/objects/AssetName.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Material.h"

namespace Effects {

// Scatters copies of one small mesh (grass tufts) over a rectangle centred on its object and draws them
// every frame with one instanced draw call, instead of a scene object per tuft. The layout is random but
// repeatable: it is made once from `Seed` when the component starts, with the engine's shared random
// generator (which it re-seeds, so what other components draw afterwards follows from `Seed` too).
// Moving the object afterwards does not move the grass. World space, metres, degrees.
class GrassRenderer : public engine::Component {
    ENGINE_TYPE(GrassRenderer, engine::Component)

public:
    static constexpr int32_t MaxInstances = 1023; // the most one instanced draw takes

    engine::AssetRef<engine::AssetKind::Mesh> Mesh; // drawn for every instance (its first submesh)
    engine::Material* Material = nullptr;           // for all instances; none draws in the error colour
    int32_t Seed = 1;                               // its 32 bits seed the shared generator
    glm::vec2 Size{0.0f, 0.0f};                     // width along world x, depth along world z
    float Density = 10.0f;                          // instances per square metre
    glm::vec3 RotationMin{0.0f};
    glm::vec3 RotationMax{0.0f};
    glm::vec3 ScaleMin{1.0f};
    glm::vec3 ScaleMax{1.0f};

    // One object-to-world matrix per instance, made by Generate().
    std::vector<glm::mat4> matrices;

    // Lays the instances out again from the settings and the object's world position now. Seeds the
    // shared generator and draws eight numbers per instance from it; allocates the matrices.
    void Generate();

    void OnStart() override;
    // Hands the instances to the renderer as one draw for this frame; allocates nothing.
    void OnUpdate() override;

private:
    static void describe(engine::TypeBuilder<GrassRenderer>& t);

    std::shared_ptr<const engine::MeshData> mesh_;
    std::string meshName_;
    bool meshResolved_ = false;
};

} // namespace Effects
