/*
 * Turns its object a little each frame: a Speed of 90 about y gives 1.8 degrees in a 0.02 s frame.
 */
#include "game/Effects/Rotate.h"

#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Effects {

ENGINE_DEFINE_TYPE(Rotate)

void Rotate::describe(engine::TypeBuilder<Rotate>& t) {
    t.field("Speed", &Rotate::Speed);
}

void Rotate::OnUpdate() {
    transform().rotate(Speed * runtime().time().deltaTime());
}

} // namespace Effects
