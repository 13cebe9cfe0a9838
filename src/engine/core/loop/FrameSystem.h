#pragma once

namespace engine {

// The points of a frame where engine layers above the core do their work, in frame order.
enum class FramePhase {
    Input,           // platform events and input
    PhysicsSimulate, // inside each fixed step, after every OnPhysicsStep
    PhysicsContacts, // inside each fixed step, after the simulation
    Tweens,          // after the routines that wait for a frame or seconds
    Animation,       // animators and their IK pass
    Render,          // after OnLateUpdate
};

// A per-runtime service driven by the frame loop (input, physics, tweens, animation, rendering).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void onPhase(FramePhase phase) = 0;
};

} // namespace engine
