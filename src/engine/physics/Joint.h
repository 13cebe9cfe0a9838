#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/physics/RigidBody.h"

namespace engine {

class PhysicsWorld;

// What a joint holds, in its object's local space: the plain description the layer builds the
// constraint from.
struct JointForm {
    enum class Kind : uint8_t { Fixed, Hinge, ConeTwist };
    Kind kind = Kind::Fixed;
    glm::vec3 axis{1.0f, 0.0f, 0.0f}; // hinge: the turning axis; cone-twist: the twist axis
    bool useLimits = false;           // hinge
    float minAngle = 0.0f;            // hinge, degrees
    float maxAngle = 0.0f;            // hinge, degrees
    float swing1 = 45.0f;             // cone-twist, degrees, about the first axis across the twist axis
    float swing2 = 45.0f;             // cone-twist, degrees, about the second
    float twist = 45.0f;              // cone-twist, degrees, either way about the twist axis
};

// The base of the joints (FixedJoint, HingeJoint, ConeTwistJoint): holds the body on its own object to
// `connectedBody`, or to the world when that is null. The anchor is a point in the own object's local
// space (scaled with it); where it lies on the connected side is taken from the poses when the joint is
// made. The two bodies of a joint do not collide with each other. A joint without a body on its object
// is logged and does nothing; when its connected body is destroyed (or stops taking part) the joint goes
// away cleanly (logged), and comes back only when connectedBody is set again.
// Field table (scene data): connectedBody, anchor.
class Joint : public Component {
    ENGINE_TYPE(Joint, Component)

public:
    RigidBody* connectedBody() const { return connected_.get(); }
    // Remakes the joint at the next step or query.
    void setConnectedBody(RigidBody* body);
    // Local metres in the own object's space.
    glm::vec3 anchor() const { return anchor_; }
    void setAnchor(const glm::vec3& local);

    // True while the simulation holds the joint.
    bool holding() const;

    virtual JointForm jointForm() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint() = default;
    // A setting changed: the constraint is remade at the next step or query.
    void changed();

private:
    friend class BulletWorld;
    static void describe(TypeBuilder<Joint>& t);
    bool assignAnchor(const glm::vec3& local);

    Handle<RigidBody> connected_;
    glm::vec3 anchor_{0.0f};
    PhysicsWorld* world_ = nullptr;
    int32_t slot_ = -1;
};

} // namespace engine
