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

    // The target's velocity as the rig last read it (world m/s, from its movement between frames).
    glm::vec3 targetVelocity() const { return targetVelocity_; }

private:
    // Where the rig settles for a target at rest or moving at `targetVelocity` (world).
    glm::vec3 goalFor(const Transform& followed, const glm::vec3& followedVelocity) const;
    // The rotation that looks from `position` at the target's look-at point.
    glm::quat lookFrom(const glm::vec3& position, const Transform& followed) const;

    glm::vec3 velocity_{0.0f};       // of the smoothing
    glm::vec3 targetVelocity_{0.0f}; // of the target
    glm::vec3 lastTarget_{0.0f};     // the target's position last frame, for its velocity
    glm::vec3 lastGoal_{0.0f};       // where the rig was heading last frame
    bool started_ = false;
};

} // namespace engine
