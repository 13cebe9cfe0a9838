/*
 * Registers the box's size as a scene-data field and sends both that field and setSize through
 * assignSize, so one check stands before either can change size_.
 */
#include "engine/physics/BoxShape.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

#include <cmath>

namespace engine {

ENGINE_DEFINE_TYPE(BoxShape)

void BoxShape::describe(TypeBuilder<BoxShape>& t) {
    t.property("size", &BoxShape::size, &BoxShape::assignSize, FieldFlag::Setting).attach(sizeRule());
}

bool BoxShape::assignSize(const glm::vec3& local) {
    // Nothing is stored until all three components pass, so a refused size leaves the old box
    // whole.
    for (int i = 0; i < 3; ++i) {
        if (!acceptsSize(local[i], "box size")) {
            return false;
        }
    }
    size_ = local;
    shapeChanged();
    return true;
}

void BoxShape::setSize(const glm::vec3& local) {
    assignSize(local);
}

ShapeForm BoxShape::shapeForm() const {
    ShapeForm form;
    form.kind = ShapeForm::Kind::Box;
    form.size = size_;
    return form;
}

} // namespace engine
