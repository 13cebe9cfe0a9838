#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"

namespace engine {

// A camera rig that tracks a target transform in late update (after physics, animation and every
// OnUpdate have moved it): the rig's object goes to the target's position + `offset` turned by the
// target's yaw, ahead by the target's velocity × `lookAhead`, approaching it with critically damped
// smoothing (`positionDamping` seconds; 0 snaps), and turns to look at the target's position +
// `lookAtOffset`, smoothed by `rotationDamping` seconds. Put it on the camera's object (or a parent).
// docs/camera.md says why it does not jitter against the fixed physics step.
class FollowCamera : public Component {
    ENGINE_TYPE(FollowCamera, Component)

public:
    Handle<SceneObject> target;
    glm::vec3 offset{0.0f, 6.0f, -8.0f}; // metres, in the target's yaw frame
    glm::vec3 lookAtOffset{0.0f, 1.0f, 0.0f};
    float positionDamping = 0.3f;  // seconds
    float rotationDamping = 0.15f; // seconds
    float lookAhead = 0.2f;        // seconds of the target's velocity
    bool followYaw = true;         // false: the offset stays in world axes

    // Puts the rig where it would settle now, without smoothing (after a teleport or on the first frame).
    void snap();

    void OnStart() override;
    void OnLateUpdate() override;

    static void describe(TypeBuilder<FollowCamera>& t);

private:
    glm::vec3 velocity_{0.0f};   // of the smoothing
    glm::vec3 lastTarget_{0.0f}; // the target's position last frame, for its velocity
    bool started_ = false;
};

} // namespace engine
