#pragma once

#include "engine/physics/MeshSourcedShape.h"

namespace engine {

// The convex hull of a mesh's points, for moving bodies of any form.
class HullShape : public MeshSourcedShape {
    ENGINE_TYPE(HullShape, MeshSourcedShape)

public:
    HullShape() : MeshSourcedShape(ShapeForm::Kind::Hull) {}
};

} // namespace engine
