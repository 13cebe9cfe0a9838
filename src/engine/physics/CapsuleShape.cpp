/*
 * Keeps a capsule's local sizes and axis and describes them to the physics layer as a ShapeForm.
 * Scene data and code setters go through the same assign functions, so both meet the same size
 * check. A refused size leaves the old value and triggers no rebuild.
 */
#include "engine/physics/CapsuleShape.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

#include <cmath>

namespace engine {

ENGINE_DEFINE_TYPE(CapsuleShape)

void CapsuleShape::describe(TypeBuilder<CapsuleShape>& t) {
    t.property("radius", &CapsuleShape::radius, &CapsuleShape::assignRadius, FieldFlag::Setting)
        .attach(sizeRule());
    t.property("height", &CapsuleShape::height, &CapsuleShape::assignHeight, FieldFlag::Setting)
        .attach(sizeRule());
    t.property("direction", &CapsuleShape::direction, &CapsuleShape::setDirection, FieldFlag::Setting);
}

bool CapsuleShape::assignRadius(float local) {
    if (!acceptsSize(local, "capsule radius")) {
        return false;
    }
    radius_ = local;
    shapeChanged();
    return true;
}

bool CapsuleShape::assignHeight(float local) {
    if (!acceptsSize(local, "capsule height")) {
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

// Setting the current direction again does nothing, whereas the size setters report a change even
// for an equal value.
void CapsuleShape::setDirection(CapsuleDirection direction) {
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
    // The enum's values double as axis indices, so Z is passed on as 2.
    form.axis = static_cast<int>(direction_);
    return form;
}

} // namespace engine
