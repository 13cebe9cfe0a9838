#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around the collider's centre. Scaled by the largest of its object's three scales.
// Field table (scene data): radius.
class SphereShape : public Collider {
    ENGINE_TYPE(SphereShape, Collider)

public:
    // Local metres, > 0 and at most FieldLimits::length (anything else is refused, logged); 0.5 by default.
    // Rebuilds the shape at the next step or query.
    float radius() const { return radius_; }
    void setRadius(float local);

    ShapeForm shapeForm() const override;

private:
    static void describe(TypeBuilder<SphereShape>& t);
    bool assignRadius(float local);

    float radius_ = 0.5f;
};

} // namespace engine
