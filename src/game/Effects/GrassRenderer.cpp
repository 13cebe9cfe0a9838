/*
 * Builds a list of instance matrices once and submits the whole list on each update. Generate
 * turns the area and density into a capped count, then draws a random offset, scale and rotation
 * for each instance. OnUpdate reads that list, looks the mesh up by name when the name changes,
 * and skips drawing while the list, the mesh or the renderer is missing.
 */
#include "game/Effects/GrassRenderer.h"

#include <cmath>
#include <span>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/base/Random.h"
#include "engine/core/data/MeshLibrary.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Rotation.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/render/Renderer.h"

namespace Effects {

void GrassRenderer::describe(engine::TypeBuilder<GrassRenderer>& t) {
    t.field("Mesh", &GrassRenderer::Mesh);
    t.field("Material", &GrassRenderer::Material);
    t.field("Seed", &GrassRenderer::Seed);
    t.field("Size", &GrassRenderer::Size);
    t.field("Density", &GrassRenderer::Density);
    t.field("RotationMin", &GrassRenderer::RotationMin);
    t.field("RotationMax", &GrassRenderer::RotationMax);
    t.field("ScaleMin", &GrassRenderer::ScaleMin);
    t.field("ScaleMax", &GrassRenderer::ScaleMax);
    t.operation("Generate", &GrassRenderer::Generate);
    t.property("Count", [](const GrassRenderer& g) { return static_cast<int32_t>(g.matrices.size()); });
}

void GrassRenderer::OnStart() {
    matrices.clear();
    Generate();
}

void GrassRenderer::Generate() {
    using engine::Random;
    matrices.clear();
    // Seeding right before the draws makes a repeated call with the same settings and position
    // give the same layout. It comes before the count is checked, so even an empty layout re-seeds
    // the generator. A negative Seed wraps around: -1 becomes 4294967295.
    Random::seed(static_cast<uint32_t>(Seed));
    const float area = Size.x * Size.y;
    const float wanted = std::floor(area * Density);
    int32_t count = 0;
    // Compared as floats, before any conversion to an integer, because casting a huge or infinite
    // product to int32_t is undefined. For example, a Size of 20 by 10 at Density 10 wants 2000
    // instances; the warning then recommends floor(1023 / 200) = 5, which would give 1000.
    if (wanted >= static_cast<float>(MaxInstances + 1)) {
        // Written as whole numbers: the count and the density that would fit in one draw.
        const auto number = [](float v) {
            return std::isfinite(v) ? std::to_string(static_cast<long long>(v)) : std::to_string(v);
        };
        engine::Log::warning("Grass number " + number(wanted) + " exceeded. Max " +
                             std::to_string(MaxInstances) +
                             ". Recommended density = " + number(std::floor(MaxInstances / area)));
        count = MaxInstances;
    } else if (wanted >= 1.0f) {
        count = static_cast<int32_t>(wanted);
    } else {
        return; // nothing to draw (also a NaN count)
    }

    matrices.reserve(static_cast<size_t>(count));
    const glm::vec3 p = transform().position();
    for (int32_t i = 0; i < count; ++i) {
        // The order of these draws is the layout's definition: a change moves every tuft.
        const float u = Random::range(-0.5f, 0.5f);
        const float v = Random::range(-0.5f, 0.5f);
        const float sx = Random::range(ScaleMin.x, ScaleMax.x);
        const float sy = Random::range(ScaleMin.y, ScaleMax.y);
        const float sz = Random::range(ScaleMin.z, ScaleMax.z);
        const float rx = Random::range(RotationMin.x, RotationMax.x);
        const float ry = Random::range(RotationMin.y, RotationMax.y);
        const float rz = Random::range(RotationMin.z, RotationMax.z);
        // The offsets run from -0.5 to 0.5, which centres the rectangle on the object: with Size.x
        // at 10, a u of 0.25 lands 2.5 m towards +x. Size.y is spent along z, and every instance
        // keeps the object's own height.
        const glm::vec3 position(p.x + Size.x * u, p.y, p.z + Size.y * v);
        // Read from right to left: scale, then rotate, then move. Scaling first stretches a tuft
        // along its own axes, and moving last keeps its position unaffected by the other two.
        const glm::mat4 m = glm::translate(glm::mat4(1.0f), position) *
                            glm::mat4_cast(engine::Rotation::fromEuler({rx, ry, rz})) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(sx, sy, sz));
        matrices.push_back(m);
    }
}

void GrassRenderer::OnUpdate() {
    if (matrices.empty()) {
        return;
    }
    // The flag is needed besides the name: an empty Mesh name equals the initial meshName_, so
    // without it the missing mesh would never be reported. A failed lookup is remembered as well,
    // which limits the error to once per name instead of once per frame.
    if (!meshResolved_ || meshName_ != Mesh.name) {
        meshResolved_ = true;
        meshName_ = Mesh.name;
        mesh_ = Mesh.name.empty() ? nullptr : engine::MeshLibrary::find(Mesh.name);
        if (!mesh_) {
            engine::Log::error("Effects: the grass of '" + sceneObject().name() + "' names no mesh" +
                               (Mesh.name.empty() ? "" : " called '" + Mesh.name + "'") +
                               "; it draws nothing");
        }
    }
    engine::Renderer* renderer = runtime().findSystem<engine::Renderer>();
    if (!mesh_ || !renderer) {
        return;
    }
    renderer->drawMeshInstanced(mesh_, 0, Material, std::span<const glm::mat4>(matrices),
                                sceneObject().layer(), &sceneObject());
}

} // namespace Effects
