#include "engine/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/render/Renderer.h"

namespace engine {

ENGINE_DEFINE_TYPE(Camera)

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView).attach(FieldCheck::range(1, 179));
    t.field("nearPlane", &Camera::nearPlane).attach(FieldCheck::positive(FieldLimits::length));
    t.field("farPlane", &Camera::farPlane).attach(FieldCheck::positive(FieldLimits::length));
    t.field("clearColor", &Camera::clearColor);
    t.field("cullingMask", &Camera::cullingMask);
    t.field("depth", &Camera::depth);
    t.field("clear", &Camera::clear);
    t.field("standIn", &Camera::standIn);
}

bool Camera::renderToCubemap(Cubemap& target) {
    Renderer* renderer = runtime().findSystem<Renderer>();
    return renderer && renderer->renderToCubemap(*this, target);
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    // Guard against data that would make the matrix singular rather than draw nothing sensible.
    const float fov = glm::clamp(fieldOfView, 1.0f, 179.0f);
    // Written as greater-than tests so that a NaN plane also takes the fallback value. Far must
    // stay beyond near, since equal planes would divide by zero: near 0.3 with far 0.2 gives a far
    // plane of 0.3 * 1.001 + 0.001 = 0.3013.
    const float nearZ = nearPlane > 1e-4f ? nearPlane : 1e-4f;
    const float farZ = farPlane > nearZ * 1.001f ? farPlane : nearZ * 1.001f + 1e-3f;
    return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, nearZ, farZ);
}

Camera* Camera::main(Runtime& runtime) {
    // The renderer's list holds the live, enabled cameras: looking there first keeps a per-frame caller
    // (a billboard turning to the camera) from walking the scenes and allocating.
    if (const Renderer* renderer = runtime.findSystem<Renderer>()) {
        if (Camera* live = mainAmong(renderer->cameras())) {
            return live;
        }
    }
    Camera* first = nullptr;
    for (Camera* camera : runtime.findAll<Camera>()) {
        if (!camera->sceneObject().compareTag("MainCamera")) {
            continue;
        }
        if (!camera->standIn && camera->isActiveAndEnabled()) {
            return camera;
        }
        // Remembers the first tagged camera whatever its state, so the result can be a disabled
        // one; a caller that needs a live camera has to check.
        if (!first) {
            first = camera;
        }
    }
    return first;
}

Camera* Camera::mainAmong(const std::vector<Camera*>& cameras) {
    Camera* standIn = nullptr;
    for (Camera* camera : cameras) {
        if (!camera->isActiveAndEnabled() || !camera->sceneObject().compareTag("MainCamera")) {
            continue;
        }
        if (!camera->standIn) {
            return camera;
        }
        standIn = standIn ? standIn : camera;
    }
    return standIn;
}

void Camera::OnEnable() {
    if (Renderer* renderer = runtime().findSystem<Renderer>()) {
        renderer->addCamera(*this);
    }
}

void Camera::OnDisable() {
    if (Renderer* renderer = runtime().findSystem<Renderer>()) {
        renderer->removeCamera(*this);
    }
}

} // namespace engine
