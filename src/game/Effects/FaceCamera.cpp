/*
 * Aligns the object with the main camera's view direction and up vector.
 */
#include "game/Effects/FaceCamera.h"

#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace Effects {

ENGINE_DEFINE_TYPE(FaceCamera)

void FaceCamera::describe(engine::TypeBuilder<FaceCamera>&) {}

void FaceCamera::OnLateUpdate() {
    const engine::Camera* camera = engine::Camera::main(runtime());
    if (!camera) {
        return;
    }
    const engine::Transform& view = camera->transform();
    engine::Transform& t = transform();
    // The point looked at lies along the camera's forward from this object, so objects off-centre
    // stay parallel to the screen.
    t.lookAt(t.position() + view.forward(), view.up());
}

} // namespace Effects
