#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/loop/FrameSystem.h"
#include "engine/core/objects/LayerSet.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/TriggerQuery.h"

namespace engine {

class BulletWorld;
class Collider;
class PhysicsSettings;
class Runtime;

// The physics system: one simulated world per runtime, stepped at every fixed step (0.02 s). Each fixed
// step: every OnPhysicsStep (the loop), then moved static and kinematic objects go to the simulation, it
// steps once, moved dynamic bodies write their transforms, then contacts and triggers are reported
// (OnContactBegin/Stay/End, OnTriggerBegin/Stay/End). See docs/physics.md.
// Queries see the world as of the last step plus every body and collider added, moved or removed since.
// At the start of each frame (the input phase) and after its last fixed step, interpolating bodies
// (RigidBody::interpolate) are drawn between their last two steps; see docs/physics.md.
class PhysicsWorld : public FrameSystem {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Makes the layer's types known to the field tables (scene files name them).
    static void registerTypes();

    // The settings the world was made with (the asset, or defaults when it is missing).
    const PhysicsSettings& settings() const { return *settings_; }
    // Whether TriggerQuery::UseSetting hits triggers.
    bool queriesHitTriggers() const;

    // World m/s²; (0, −9.81, 0) unless the settings or code say otherwise. Wakes every body when changed.
    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& metresPerSecondSquared);

    // The closest hit along a ray from `origin` (world) in `direction` (normalised here; a zero or
    // non-finite direction hits nothing) within `maxDistance` metres, on the layers of `mask`. Does not
    // allocate.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RayHit& hit,
                 LayerSet mask = LayerSet::All, TriggerQuery triggers = TriggerQuery::UseSetting);
    // The same ray for an observer that must not change how the run goes (a bot, a debug view): it pushes
    // nothing into the physics engine first, neither poses code moved since the last step nor refreshed
    // bounding boxes. Those pushes reorder the engine's later pair finding, so a run whose observer cast
    // rays would part from its replay without one. It sees bodies where the last step left them (static
    // scenery is always where it is). Does not allocate.
    bool observeRaycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RayHit& hit,
                        LayerSet mask = LayerSet::All, TriggerQuery triggers = TriggerQuery::UseSetting);
    // Every hit, nearest first, into `hits` (cleared first; allocates only to grow it). Returns the count.
    size_t raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      std::vector<RayHit>& hits, LayerSet mask = LayerSet::All,
                      TriggerQuery triggers = TriggerQuery::UseSetting);
    // The colliders whose shapes overlap a sphere (world centre, metres), in the order of docs/physics.md,
    // into `found` (cleared first; allocates only to grow it). Returns the count.
    size_t overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& found,
                         LayerSet mask = LayerSet::All, TriggerQuery triggers = TriggerQuery::UseSetting);

    FramePhases phases() const override;
    void onPhase(FramePhase phase) override;
    uint32_t listensFor() const override;
    void onComponentLive(Component& component) override;
    void onComponentNotLive(Component& component) override;

    // The simulation itself, for the layer's own components.
    BulletWorld& internals() { return *bullet_; }

private:
    // Whether the frame will run another fixed step after the ones run so far.
    bool fixedStepDue() const;

    Runtime& runtime_;
    int stepsThisFrame_ = 0;
    std::unique_ptr<PhysicsSettings> ownSettings_; // the defaults, when the asset is missing
    const PhysicsSettings* settings_ = nullptr;
    std::unique_ptr<BulletWorld> bullet_;
};

} // namespace engine
