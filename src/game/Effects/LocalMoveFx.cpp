/*
 * Moves its object in one step on each enable and does nothing on disable, so successive enables
 * add up.
 */
#include "game/Effects/LocalMoveFx.h"

#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Effects {

ENGINE_DEFINE_TYPE(LocalMoveFx)

void LocalMoveFx::describe(engine::TypeBuilder<LocalMoveFx>&) {}

void LocalMoveFx::OnEnable() {
    engine::Transform& t = transform();
    t.setLocalPosition(t.localPosition() + t.forward() * 50.0f);
}

} // namespace Effects
