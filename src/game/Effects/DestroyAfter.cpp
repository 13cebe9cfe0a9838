/*
 * Adds up frame times and asks the runtime to destroy the object once the sum reaches the limit.
 */
#include "game/Effects/DestroyAfter.h"

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Effects {

ENGINE_DEFINE_TYPE(DestroyAfter)

void DestroyAfter::describe(engine::TypeBuilder<DestroyAfter>& t) {
    t.field("seconds", &DestroyAfter::seconds)
        .attach(engine::FieldCheck::nonNegative(engine::FieldLimits::duration));
}

void DestroyAfter::OnUpdate() {
    age_ += runtime().time().deltaTime();
    // The flag keeps the request to a single one, even if further updates arrive before the object
    // is gone.
    if (age_ >= seconds && !destroying_) {
        destroying_ = true;
        runtime().destroy(&sceneObject());
    }
}

} // namespace Effects
