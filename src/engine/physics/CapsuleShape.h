#pragma once

#include <cstdint>

#include "engine/core/reflection/EnumInfo.h"
#include "engine/physics/Collider.h"

namespace engine {

// The local axis a capsule lies along.
enum class CapsuleDirection : int32_t { X = 0, Y = 1, Z = 2 };
ENGINE_ENUM(CapsuleDirection, {"X", 0}, {"Y", 1}, {"Z", 2})

// A capsule: a cylinder with a half sphere at each end, along one of its object's axes, centred on the
// collider's centre. The length scales with the object's scale along the direction, the radius with the
// larger of the other two. A height below two radii is a sphere.
// Field table (scene data): radius, height, direction.
class CapsuleShape : public Collider {
    ENGINE_TYPE(CapsuleShape, Collider)

public:
    // Local metres, > 0 and at most FieldLimits::length (anything else is refused, logged); 0.5 by default.
    float radius() const { return radius_; }
    void setRadius(float local);
    // Local metres, the whole length caps included, held to the same rule; 2 by default.
    float height() const { return height_; }
    void setHeight(float local);
    CapsuleDirection direction() const { return direction_; }
    void setDirection(CapsuleDirection direction);

    ShapeForm shapeForm() const override;

private:
    static void describe(TypeBuilder<CapsuleShape>& t);
    bool assignRadius(float local);
    bool assignHeight(float local);

    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

} // namespace engine
