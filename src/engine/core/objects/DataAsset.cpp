/*
 * Defines the type information that concrete data assets build on.
 */
#include "engine/core/objects/DataAsset.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

ENGINE_DEFINE_TYPE(DataAsset)

} // namespace engine
