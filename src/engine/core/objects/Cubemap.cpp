/*
 * Registers the cube map type and its data field, size, with a 1 to 1024 range check.
 */
#include "engine/core/objects/Cubemap.h"

#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

ENGINE_DEFINE_TYPE(Cubemap)

void Cubemap::describe(TypeBuilder<Cubemap>& t) {
    t.field("size", &Cubemap::size).attach(FieldCheck::range(1, 1024));
}

} // namespace engine
