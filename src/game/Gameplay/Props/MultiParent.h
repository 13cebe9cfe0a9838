#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace engine {
class SceneObject;
}

namespace Gameplay {

// Follows `parent` as if it were its child without being attached: every frame its position is the one
// it had in the parent's space when the parent was set, and with `rotationWeight` above 0 it also turns
// that share of the way from its first rotation toward the parent's turn of its axes.
class MultiParent : public engine::Component {
    ENGINE_TYPE(MultiParent, engine::Component)

public:
    // 0..1: 0 follows the position only, 1 turns fully with the parent.
    float rotationWeight = 0.0f;
    engine::Handle<engine::SceneObject> parent;

    // Follows `_parent` from now on, keeping where this object is relative to it now; null stops.
    void SetParent(engine::SceneObject* _parent);

    void OnCreate() override;
    void OnUpdate() override;

    static void describe(engine::TypeBuilder<MultiParent>& t);

private:
    // In the parent's space.
    glm::vec3 pos{0.0f};
    glm::vec3 fw{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    // World rotation at creation.
    glm::quat originRot{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Gameplay
