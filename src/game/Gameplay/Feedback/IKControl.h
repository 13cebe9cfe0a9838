#pragma once

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"

namespace engine {
class Animator;
} // namespace engine

namespace Gameplay {

// Makes a character look at a point and put its hands on targets during its animator's IK pass. Needs an
// animator on its object. With IKActive off every weight is 0.
class IKControl : public engine::Component {
    ENGINE_TYPE(IKControl, engine::Component)

public:
    bool IKActive = false;
    float LookAtWeight = 1.0f; // 0..1
    float HandsWeight = 1.0f;  // 0..1
    engine::Handle<engine::SceneObject> leftHandTarget;
    engine::Handle<engine::SceneObject> rightHandTarget;
    glm::vec3 lookAtTarget{0.0f}; // world; enemies write it directly

    void HeadLookForward();
    void HeadLookAt(const glm::vec3& value);

    void OnCreate() override;
    void OnIKPass(int layer) override;

    static void describe(engine::TypeBuilder<IKControl>& t);

private:
    engine::Handle<engine::Animator> animator_;
    float ikWeight_ = 1.0f;
};

} // namespace Gameplay
