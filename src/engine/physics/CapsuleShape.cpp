/*
 * Holds a capsule's dimensions and copies them into a ShapeForm on request, with the reflected
 * properties and the public setters sharing one checked path, so a refused size keeps the old
 * value and signals no change.
 */
#include "engine/physics/CapsuleShape.h"
#include "engine/core/reflection/FieldCheck.h"

#include <cmath>

namespace engine {

void CapsuleShape::describe(TypeBuilder<CapsuleShape>& t) {
    t.property("radius", &CapsuleShape::radius, &CapsuleShape::assignRadius, FieldFlag::Setting)
        .attach(FieldCheck::positive());
    t.property("height", &CapsuleShape::height, &CapsuleShape::assignHeight, FieldFlag::Setting)
        .attach(FieldCheck::positive());
    t.property("direction", &CapsuleShape::direction, &CapsuleShape::setDirection, FieldFlag::Setting);
}

bool CapsuleShape::assignRadius(float local) {
    // Written as a negated comparison so that NaN fails too; isfinite then stops positive
    // infinity.
    if (!(local > 0.0f) || !std::isfinite(local)) {
        refuse("a capsule radius that is not above 0");
        return false;
    }
    radius_ = local;
    shapeChanged();
    return true;
}

bool CapsuleShape::assignHeight(float local) {
    if (!(local > 0.0f) || !std::isfinite(local)) {
        refuse("a capsule height that is not above 0");
        return false;
    }
    height_ = local;
    shapeChanged();
    return true;
}

void CapsuleShape::setRadius(float local) {
    assignRadius(local);
}

void CapsuleShape::setHeight(float local) {
    assignHeight(local);
}

void CapsuleShape::setDirection(CapsuleDirection direction) {
    // Setting the same direction again signals nothing, unlike the sizes, which signal on every
    // accepted value.
    if (direction != direction_) {
        direction_ = direction;
        shapeChanged();
    }
}

ShapeForm CapsuleShape::shapeForm() const {
    ShapeForm form;
    form.kind = ShapeForm::Kind::Capsule;
    form.radius = radius_;
    form.height = height_;
    // The enumerator's number is the axis, so renumbering CapsuleDirection would turn the capsule.
    form.axis = static_cast<int>(direction_);
    return form;
}

} // namespace engine
