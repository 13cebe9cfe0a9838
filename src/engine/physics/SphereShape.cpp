/*
 * Describes a sphere collider by one checked radius and signals each accepted change so that the
 * shape can be rebuilt.
 */
#include "engine/physics/SphereShape.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

#include <cmath>

namespace engine {

ENGINE_DEFINE_TYPE(SphereShape)

void SphereShape::describe(TypeBuilder<SphereShape>& t) {
    t.property("radius", &SphereShape::radius, &SphereShape::assignRadius, FieldFlag::Setting)
        .attach(sizeRule());
}

bool SphereShape::assignRadius(float local) {
    if (!acceptsSize(local, "sphere radius")) {
        return false;
    }
    radius_ = local;
    // Comes after the store so that whoever reads shapeForm() next gets the new radius; a refused
    // value never gets here.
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
