#include "game/Kernel/SceneWrapper.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace Kernel {

ENGINE_DEFINE_RECORD(SceneWrapper)

void SceneWrapper::describe(engine::TypeBuilder<SceneWrapper>& t) {
    // The stored fields, in the order the catalogue file writes them; `order` is no setting.
    t.field("scene", &SceneWrapper::scene)
        .field("world", &SceneWrapper::world)
        .field("cycle", &SceneWrapper::cycle)
        .field("bonus", &SceneWrapper::bonus)
        .field("boss", &SceneWrapper::boss)
        .field("tutorial", &SceneWrapper::tutorial)
        .field("ix", &SceneWrapper::ix)
        .field("order", &SceneWrapper::order, 0);
}

} // namespace Kernel
