#pragma once

#include "engine/physics/MeshSourcedShape.h"

namespace engine {

// A static triangle mesh, for level geometry: it never moves by simulation. Under a body (dynamic or
// kinematic) it takes no part, logged once naming the object; moving bodies use HullShape.
class MeshShape : public MeshSourcedShape {
    ENGINE_TYPE(MeshShape, MeshSourcedShape)

public:
    MeshShape() : MeshSourcedShape(ShapeForm::Kind::Mesh) {}
};

} // namespace engine
