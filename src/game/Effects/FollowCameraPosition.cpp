/*
 * Moves the object to the main camera's position on each update.
 */
#include "game/Effects/FollowCameraPosition.h"

#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace Effects {

ENGINE_DEFINE_TYPE(FollowCameraPosition)

void FollowCameraPosition::describe(engine::TypeBuilder<FollowCameraPosition>&) {}

void FollowCameraPosition::OnUpdate() {
    if (const engine::Camera* camera = engine::Camera::main(runtime())) {
        // Only the position is written, so the object keeps its own rotation and scale as the
        // camera turns.
        transform().setPosition(camera->transform().position());
    }
}

} // namespace Effects
