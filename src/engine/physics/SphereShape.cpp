/*
 * Holds a sphere collider's radius and describes it as a ShapeForm in local units; scaling is left
 * to whoever builds the shape.
 */
#include "engine/physics/SphereShape.h"
#include "engine/core/reflection/FieldCheck.h"

#include <cmath>

namespace engine {

void SphereShape::describe(TypeBuilder<SphereShape>& t) {
    t.property("radius", &SphereShape::radius, &SphereShape::assignRadius, FieldFlag::Setting)
        .attach(FieldCheck::positive());
}

bool SphereShape::assignRadius(float local) {
    // The negated test also catches NaN. A refused value leaves the old radius and does not call
    // shapeChanged().
    if (!(local > 0.0f) || !std::isfinite(local)) {
        refuse("a sphere radius that is not above 0");
        return false;
    }
    radius_ = local;
    shapeChanged();
    return true;
}

void SphereShape::setRadius(float local) {
    assignRadius(local);
}

ShapeForm SphereShape::shapeForm() const {
    ShapeForm form;
    form.kind = ShapeForm::Kind::Sphere;
    form.radius = radius_;
    return form;
}

} // namespace engine
