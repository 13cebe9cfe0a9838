/*
 * Defines the HullShape type; its behaviour comes from MeshSourcedShape.
 */
#include "engine/physics/HullShape.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

ENGINE_DEFINE_TYPE(HullShape)

} // namespace engine
