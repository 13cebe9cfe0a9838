#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace engine {
class Animator;
class Collider;
} // namespace engine

namespace Gameplay {

// A jump pad's look: fires its own animator's trigger "Jump" when the rolling sphere (a collider whose
// object or an ancestor carries a MovingSphere) enters its trigger volume. The launch itself is an
// AccelerationZone on the same trigger.
class Jumppad : public engine::Component {
    ENGINE_TYPE(Jumppad, engine::Component)

public:
    void OnCreate() override;
    void OnTriggerBegin(engine::Collider& other) override;

private:
    engine::Handle<engine::Animator> animator_; // on its own object, found on creation
};

} // namespace Gameplay
