#pragma once

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace engine {
class RigidBody;
class SceneObject;
} // namespace engine

namespace Gameplay {

// Moves a kinematic `body` along the line from `from` to `to` when told where: Interpolate(t) is the
// operation an AutomaticSlider's onValueChanged drives from scene data. The ends are world positions, or
// positions in `relativeTo`'s local space when it is set (so a platform's path moves with its frame).
class PositionInterpolator : public engine::Component {
    ENGINE_TYPE(PositionInterpolator, engine::Component)

public:
    engine::Handle<engine::RigidBody> body;
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    engine::Handle<engine::SceneObject> relativeTo; // optional

    // Puts the body at from + (to − from) × t; t is not clamped, so 1.5 goes half the path beyond `to`.
    void Interpolate(float t);

    static void describe(engine::TypeBuilder<PositionInterpolator>& t);
};

} // namespace Gameplay
