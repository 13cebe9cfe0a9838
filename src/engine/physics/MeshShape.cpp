/*
 * Defines the MeshShape type; its behaviour comes from MeshSourcedShape.
 */
#include "engine/physics/MeshShape.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

ENGINE_DEFINE_TYPE(MeshShape)

} // namespace engine
