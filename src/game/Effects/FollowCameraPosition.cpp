/*
 * Copies position only and leaves rotation alone; the main camera is looked up on every update, so
 * a switch of camera is followed.
 */
#include "game/Effects/FollowCameraPosition.h"

#include "engine/core/objects/Transform.h"
#include "engine/render/Camera.h"

namespace Effects {

void FollowCameraPosition::describe(engine::TypeBuilder<FollowCameraPosition>&) {}

void FollowCameraPosition::OnUpdate() {
    if (const engine::Camera* camera = engine::Camera::main(runtime())) {
        transform().setPosition(camera->transform().position());
    }
}

} // namespace Effects
