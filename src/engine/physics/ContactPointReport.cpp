/*
 * Copies a contact point into a reflected record that can outlive the callback.
 */
#include "engine/physics/ContactPointReport.h"

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/Contact.h"

namespace engine {

ContactPointReport ContactPointReport::of(const ContactPoint& point) {
    // Values follow the declaration order; swapping the two vectors would still compile.
    return {point.point, point.normal, point.separation};
}

ENGINE_DEFINE_RECORD(ContactPointReport)

void ContactPointReport::describe(TypeBuilder<ContactPointReport>& t) {
    t.field("point", &ContactPointReport::point)
        .field("normal", &ContactPointReport::normal)
        .field("separation", &ContactPointReport::separation);
}

} // namespace engine
