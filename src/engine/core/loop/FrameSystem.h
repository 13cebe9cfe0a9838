#pragma once

#include <cstdint>
#include <initializer_list>

namespace engine {

class Component;

// The points of a frame where engine layers above the core do their work, in frame order.
enum class FramePhase {
    Input,           // platform events and input
    PhysicsSimulate, // inside each fixed step, after every OnPhysicsStep
    PhysicsContacts, // inside each fixed step, after the simulation
    Tweens,          // after the routines that wait for a frame or seconds
    Animation,       // animators and their IK pass
    Render,          // after OnLateUpdate
};
inline constexpr int framePhaseCount = 6;

// A set of frame phases, as a system declares the ones it serves.
class FramePhases {
public:
    constexpr FramePhases() = default;
    constexpr FramePhases(std::initializer_list<FramePhase> phases) {
        for (FramePhase p : phases) {
            bits_ |= bit(p);
        }
    }
    constexpr bool contains(FramePhase phase) const { return (bits_ & bit(phase)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }

private:
    static constexpr uint32_t bit(FramePhase p) { return 1u << static_cast<uint32_t>(p); }
    uint32_t bits_ = 0;
};

// A per-runtime service driven by the frame loop (input, physics, tweens, animation, audio, rendering, the
// phone services). The program registers each one once, at boot, in the order of its layer
// (Runtime::addSystem); it is then called only at the phases it declares, in registration order, and
// destroyed in reverse order after the scenes have been unloaded.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;

    // The phases onPhase is called at; read once, when the system is registered.
    virtual FramePhases phases() const { return {}; }
    virtual void onPhase(FramePhase /*phase*/) {}

    // The callbacks (a Callback mask) whose components this system wants to hear about. A component of a
    // type that declares one of them is reported live when it has been created on an object active in
    // the hierarchy, and not live once that object is deactivated or the component is destroyed.
    // Enabling does not matter: contact and trigger notifications reach disabled components too; a
    // callback for enabled components only checks isActiveAndEnabled() when it dispatches.
    virtual uint32_t listensFor() const { return 0; }
    virtual void onComponentLive(Component& /*component*/) {}
    virtual void onComponentNotLive(Component& /*component*/) {}
};

} // namespace engine
