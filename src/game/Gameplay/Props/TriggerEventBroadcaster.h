#pragma once

#include "engine/core/objects/BoundEvent.h"
#include "engine/core/objects/Component.h"

namespace engine {
class Collider;
struct Contact;
} // namespace engine

namespace Gameplay {

// Hands the physics notifications of its object to events wired in scene data, so a level can play a
// sound or start a prop when something enters a volume without code of its own. The trigger events hand
// the other Collider; the collision events a ContactReport (the contact, copied). Calls that take no
// argument can be bound too: an AudioSource's Play on TriggerEnter is the common case.
class TriggerEventBroadcaster : public engine::Component {
    ENGINE_TYPE(TriggerEventBroadcaster, engine::Component)

public:
    engine::BoundEvent TriggerEnter;
    engine::BoundEvent TriggerStay;
    engine::BoundEvent TriggerExit;
    engine::BoundEvent CollisionEnter;
    engine::BoundEvent CollisionStay;
    engine::BoundEvent CollisionExit;

    void OnTriggerBegin(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerEnd(engine::Collider& other) override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnContactStay(const engine::Contact& contact) override;
    void OnContactEnd(const engine::Contact& contact) override;

    static void describe(engine::TypeBuilder<TriggerEventBroadcaster>& t);

private:
    static void Forward(const engine::BoundEvent& event, engine::Collider& other);
    static void Forward(const engine::BoundEvent& event, const engine::Contact& contact);
};

} // namespace Gameplay
