#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/objects/BoundEvent.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace engine {
class Collider;
} // namespace engine

namespace Gameplay {

// Reports when the first collider enters its object's trigger volume (`onFirstEnter`) and when the last
// one leaves (`onLastExit`). It keeps the colliders inside; while any are listed the component is
// enabled and, every physics step, drops those destroyed or deactivated since. Disabling it (or
// deactivating its object) with colliders listed forgets them and reports the exit. Trigger
// notifications reach it enabled or not, so it starts disabled and enables itself on the first entry.
class DetectionZone : public engine::Component {
    ENGINE_TYPE(DetectionZone, engine::Component)

public:
    engine::BoundEvent onFirstEnter;
    engine::BoundEvent onLastExit;

    // The colliders inside, in order of entry; an entry may be empty once its collider is destroyed.
    const std::vector<engine::Handle<engine::Collider>>& colliders() const { return colliders_; }
    int32_t count() const { return static_cast<int32_t>(colliders_.size()); }

    void OnCreate() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void OnTriggerBegin(engine::Collider& other) override;
    void OnTriggerEnd(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<DetectionZone>& t);

private:
    void ReportLastExit();

    std::vector<engine::Handle<engine::Collider>> colliders_;
};

} // namespace Gameplay
