/*
 * Generate() works out how many instances fit the area and density, then stores one random matrix
 * for each; OnUpdate() passes that list to the renderer unchanged. Edits to the seed, size,
 * density or ranges therefore show only after Generate() runs again, while Mesh and Material are
 * read on each update that draws.
 */
#include "game/Effects/GrassRenderer.h"

#include <cmath>
#include <cstdio>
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
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/Renderer.h"

namespace Effects {

ENGINE_DEFINE_TYPE(GrassRenderer)

void GrassRenderer::describe(engine::TypeBuilder<GrassRenderer>& t) {
    t.field("Mesh", &GrassRenderer::Mesh);
    t.field("Material", &GrassRenderer::Material);
    t.field("Seed", &GrassRenderer::Seed);
    using engine::FieldCheck;
    using engine::FieldLimits;
    t.field("Size", &GrassRenderer::Size).attach(FieldCheck::nonNegative(FieldLimits::length));
    // Tufts per square metre: what one draw holds is capped below anyway, the product must stay a number.
    t.field("Density", &GrassRenderer::Density).attach(FieldCheck::nonNegative(FieldLimits::count));
    // Limits are symmetric, so negative turns and scales are accepted. Each field is checked by
    // itself; nothing here compares a minimum with its maximum.
    const FieldCheck turn = FieldCheck::range(-FieldLimits::turn, FieldLimits::turn);
    const FieldCheck scale = FieldCheck::range(-FieldLimits::scale, FieldLimits::scale);
    t.field("RotationMin", &GrassRenderer::RotationMin).attach(turn);
    t.field("RotationMax", &GrassRenderer::RotationMax).attach(turn);
    t.field("ScaleMin", &GrassRenderer::ScaleMin).attach(scale);
    t.field("ScaleMax", &GrassRenderer::ScaleMax).attach(scale);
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
    // Seeding right before the draws makes the same settings give the same layout, whatever used
    // the generator earlier.
    Random::seed(static_cast<uint32_t>(Seed));
    const float area = Size.x * Size.y;
    // A Size of 10 by 5 with Density 10 wants 500 instances; fractions are dropped.
    const float wanted = std::floor(area * Density);
    int32_t count = 0;
    // The count is already floored, so reaching 1024 is the same as exceeding 1023.
    if (wanted >= static_cast<float>(MaxInstances + 1)) {
        // Written as whole numbers: the count and the density that would fit in one draw. Printed, not
        // converted to an integer, which a count past the integer's range would overflow.
        const auto number = [](float v) {
            char text[64];
            std::snprintf(text, sizeof text, "%.0f", static_cast<double>(v));
            return std::string(text);
        };
        // For an area of 200 and Density 10, 2000 are wanted and the recommended density is
        // floor(1023 / 200) = 5, which gives 1000.
        engine::Log::warning("Grass number " + number(wanted) + " exceeded. Max " +
                             std::to_string(MaxInstances) +
                             ". Recommended density = " + number(std::floor(MaxInstances / area)));
        count = MaxInstances;
    } else if (wanted >= 1.0f) {
        count = static_cast<int32_t>(wanted);
    } else {
        // The list was cleared above, so OnUpdate() then returns before looking up a mesh.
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
        // The offsets run from minus half to plus half of Size: with p.x = 3, Size.x = 10 and u =
        // 0.25, x is 5.5. Height is the object's own, so the patch is flat.
        const glm::vec3 position(p.x + Size.x * u, p.y, p.z + Size.y * v);
        // Applied right to left: scale, then rotate, then move. Another order would skew the tufts
        // or swing them away from their spots. The object's own rotation and scale play no part.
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
    // The lookup runs once per name and its failure is remembered too, so the error is logged
    // once, not every frame. A mesh that becomes available later under the same name is not picked
    // up until the name changes.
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
    // Checked after the mesh, so a missing mesh is reported even when there is no renderer.
    engine::Renderer* renderer = runtime().findSystem<engine::Renderer>();
    if (!mesh_ || !renderer) {
        return;
    }
    renderer->drawMeshInstanced(mesh_, 0, Material, std::span<const glm::mat4>(matrices),
                                sceneObject().layer(), &sceneObject());
}

} // namespace Effects
