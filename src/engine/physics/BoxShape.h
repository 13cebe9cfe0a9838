#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box, centred on the collider's centre, along its object's axes.
// Field table (scene data): size.
class BoxShape : public Collider {
    ENGINE_TYPE(BoxShape, Collider)

public:
    // Local metres, full size, each > 0 and at most FieldLimits::length (anything else is refused, logged);
    // (1, 1, 1) by default. Rebuilds the shape at the next step or query.
    glm::vec3 size() const { return size_; }
    void setSize(const glm::vec3& local);

    ShapeForm shapeForm() const override;

private:
    static void describe(TypeBuilder<BoxShape>& t);
    bool assignSize(const glm::vec3& local);

    glm::vec3 size_{1.0f};
};

} // namespace engine
