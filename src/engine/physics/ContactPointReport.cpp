/*
 * Copies a ContactPoint into a value the field table can describe, so the point and its named
 * fields can outlive the contact callback.
 */
#include "engine/physics/ContactPointReport.h"

#include "engine/physics/Contact.h"

namespace engine {

ContactPointReport ContactPointReport::of(const ContactPoint& point) {
    return {point.point, point.normal, point.separation};
}

void ContactPointReport::describe(TypeBuilder<ContactPointReport>& t) {
    t.field("point", &ContactPointReport::point)
        .field("normal", &ContactPointReport::normal)
        .field("separation", &ContactPointReport::separation);
}

} // namespace engine
