/*
 * Turns a callback's Contact into a reflected record that can be kept. Pointers become handles,
 * and the points are copied one by one through ContactPointReport::of, because the span they come
 * from is valid only during the callback.
 */
#include "engine/physics/ContactReport.h"

#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"

namespace engine {

ContactReport ContactReport::of(const Contact& contact) {
    ContactReport r;
    r.thisCollider = Handle<Collider>(contact.thisCollider);
    r.collider = Handle<Collider>(contact.collider);
    r.object = Handle<SceneObject>(contact.object);
    r.layer = contact.layer;
    r.body = Handle<RigidBody>(contact.body);
    // Sized up front so the loop does not reallocate; with no points, as at the end of a contact,
    // the list stays empty.
    r.points.reserve(contact.points.size());
    for (const ContactPoint& p : contact.points) {
        r.points.push_back(ContactPointReport::of(p));
    }
    // Velocity and impulse keep the receiving side's point of view, with no sign change.
    r.relativeVelocity = contact.relativeVelocity;
    r.impulse = contact.impulse;
    return r;
}

ENGINE_DEFINE_RECORD(ContactReport)

void ContactReport::describe(TypeBuilder<ContactReport>& t) {
    t.field("thisCollider", &ContactReport::thisCollider)
        .field("collider", &ContactReport::collider)
        .field("object", &ContactReport::object)
        .field("layer", &ContactReport::layer)
        .field("body", &ContactReport::body)
        .field("points", &ContactReport::points)
        .field("relativeVelocity", &ContactReport::relativeVelocity)
        .field("impulse", &ContactReport::impulse);
}

} // namespace engine
