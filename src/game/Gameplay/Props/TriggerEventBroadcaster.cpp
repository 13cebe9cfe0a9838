/*
 * Relays six physics callbacks to six bindable events, one to one. Each callback passes its event
 * to one of two Forward overloads, chosen by argument type: a collider leaves as an object
 * reference, a contact as a report. No state is kept, and an event without listeners costs just
 * the empty check.
 */
#include "game/Gameplay/Props/TriggerEventBroadcaster.h"

#include "engine/core/objects/BoundSignature.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactReport.h"

namespace Gameplay {

ENGINE_DEFINE_TYPE(TriggerEventBroadcaster)

void TriggerEventBroadcaster::describe(engine::TypeBuilder<TriggerEventBroadcaster>& t) {
    // These signatures declare what listeners receive and have to match what the Forward overloads
    // raise: a Collider object for the trigger events, a ContactReport record for the collision
    // events. Change one side together with the other.
    const engine::BoundSignature collider(engine::BoundArgument::Object, &engine::Collider::staticType());
    const engine::BoundSignature contact(engine::BoundArgument::Record, &engine::ContactReport::staticType());
    t.field("TriggerEnter", &TriggerEventBroadcaster::TriggerEnter)
        .attach(collider)
        .field("TriggerStay", &TriggerEventBroadcaster::TriggerStay)
        .attach(collider)
        .field("TriggerExit", &TriggerEventBroadcaster::TriggerExit)
        .attach(collider)
        .field("CollisionEnter", &TriggerEventBroadcaster::CollisionEnter)
        .attach(contact)
        .field("CollisionStay", &TriggerEventBroadcaster::CollisionStay)
        .attach(contact)
        .field("CollisionExit", &TriggerEventBroadcaster::CollisionExit)
        .attach(contact);
}

void TriggerEventBroadcaster::OnTriggerBegin(engine::Collider& other) {
    Forward(TriggerEnter, other);
}

void TriggerEventBroadcaster::OnTriggerStay(engine::Collider& other) {
    Forward(TriggerStay, other);
}

void TriggerEventBroadcaster::OnTriggerEnd(engine::Collider& other) {
    Forward(TriggerExit, other);
}

void TriggerEventBroadcaster::OnContactBegin(const engine::Contact& contact) {
    Forward(CollisionEnter, contact);
}

void TriggerEventBroadcaster::OnContactStay(const engine::Contact& contact) {
    Forward(CollisionStay, contact);
}

void TriggerEventBroadcaster::OnContactEnd(const engine::Contact& contact) {
    Forward(CollisionExit, contact);
}

// The value refers to the collider itself, not to a copy, so listeners act on the live object.
void TriggerEventBroadcaster::Forward(const engine::BoundEvent& event, engine::Collider& other) {
    if (!event.empty()) {
        event.raise(engine::Value(engine::ObjectRef{&other}));
    }
}

// The report copies the points, so nothing is built for an event nobody listens to.
void TriggerEventBroadcaster::Forward(const engine::BoundEvent& event, const engine::Contact& contact) {
    if (!event.empty()) {
        // The report is built first, then FieldTraits turns it into the value type that the event
        // takes.
        event.raise(engine::FieldTraits<engine::ContactReport>::to(engine::ContactReport::of(contact)));
    }
}

} // namespace Gameplay
