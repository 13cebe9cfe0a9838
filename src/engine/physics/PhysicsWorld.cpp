/*
 * Runs the physics world as a frame system, and passes gravity, queries and listener changes on to
 * BulletWorld. The Input phase puts simulated poses back and resets the step count; each fixed
 * step then runs PhysicsSimulate and PhysicsContacts; interpolated poses are placed once no
 * further step is due. Queries first flush pending changes into the simulation, except
 * observeRaycast, which reads it as it stands.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/data/Assets.h"
#include "engine/core/data/Files.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/BulletQueries.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/ContactReport.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/HullShape.h"
#include "engine/physics/MeshShape.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereShape.h"

namespace engine {

void PhysicsWorld::registerTypes() {
    PhysicsMaterial::staticType();
    PhysicsSettings::staticType();
    RigidBody::staticType();
    Collider::staticType();
    BoxShape::staticType();
    SphereShape::staticType();
    CapsuleShape::staticType();
    MeshSourcedShape::staticType();
    MeshShape::staticType();
    HullShape::staticType();
    Joint::staticType();
    FixedJoint::staticType();
    HingeJoint::staticType();
    ConeTwistJoint::staticType();
    ContactReport::staticType();
}

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime) {
    registerTypes();
    // A missing file means the defaults; a file that is there but bad is logged by the loader.
    if (Files::exists(Files::appDataPath() / "data" / (std::string(PhysicsSettings::assetName) + ".json"))) {
        settings_ = runtime.assets().load<PhysicsSettings>(PhysicsSettings::assetName);
    }
    // Covers both a missing file and a load that returned null. The defaults are owned here,
    // whereas a loaded asset is only pointed to.
    if (!settings_) {
        ownSettings_ = std::make_unique<PhysicsSettings>();
        ownSettings_->setName(PhysicsSettings::assetName);
        settings_ = ownSettings_.get();
    }
    // Made last, because it takes the settings by reference. As bullet_ is declared after
    // ownSettings_, it is also destroyed first.
    bullet_ = std::make_unique<BulletWorld>(*settings_);
}

// Defined here, where BulletWorld and PhysicsSettings are complete types; unique_ptr needs that to
// delete them, and the header only declares them forward.
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const {
    return bullet_->gravity();
}

void PhysicsWorld::setGravity(const glm::vec3& metresPerSecondSquared) {
    bullet_->setGravity(metresPerSecondSquared);
}

bool PhysicsWorld::queriesHitTriggers() const {
    return bullet_->queriesHitTriggers();
}

namespace {

bool hitsTriggers(TriggerQuery choice, bool setting) {
    // An explicit choice overrides the setting; a value other than Hit or UseSetting leaves
    // triggers out.
    return choice == TriggerQuery::Hit || (choice == TriggerQuery::UseSetting && setting);
}

} // namespace

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RayHit& hit, LayerSet mask, TriggerQuery triggers) {
    // Pending changes go in first and the bounding boxes are refreshed after them, so the ray
    // meets bodies where they are now.
    bullet_->flush();
    bullet_->refreshBoxes();
    return observeRaycast(origin, direction, maxDistance, hit, mask, triggers);
}

bool PhysicsWorld::observeRaycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  RayHit& hit, LayerSet mask, TriggerQuery triggers) {
    return BulletQueries(*bullet_).raycast(origin, direction, maxDistance, hit, mask,
                                           hitsTriggers(triggers, bullet_->queriesHitTriggers()));
}

size_t PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                std::vector<RayHit>& hits, LayerSet mask, TriggerQuery triggers) {
    bullet_->flush();
    bullet_->refreshBoxes();
    return BulletQueries(*bullet_).raycastAll(origin, direction, maxDistance, hits, mask,
                                              hitsTriggers(triggers, bullet_->queriesHitTriggers()));
}

size_t PhysicsWorld::overlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& found,
                                   LayerSet mask, TriggerQuery triggers) {
    bullet_->flush();
    return BulletQueries(*bullet_).overlapSphere(centre, radius, found, mask,
                                                 hitsTriggers(triggers, bullet_->queriesHitTriggers()));
}

FramePhases PhysicsWorld::phases() const {
    return {FramePhase::Input, FramePhase::PhysicsSimulate, FramePhase::PhysicsContacts};
}

bool PhysicsWorld::fixedStepDue() const {
    // The rule Time::nextFixedStep steps by, tolerance included, and its per-frame limit.
    const Time& time = runtime_.time();
    // With steps of 0.02 s, a fixed time of 1.00 and a frame time of 1.03, a step is due since
    // 1.02 ≤ 1.03; at 1.02 the next would end at 1.04, so none is. The 1e-9 keeps rounding from
    // holding back a step that ends exactly on the frame time.
    return stepsThisFrame_ < Time::maxFixedStepsPerFrame &&
           time.fixedTime() + Time::fixedDelta <= time.timeAsDouble() + 1e-9;
}

void PhysicsWorld::onPhase(FramePhase phase) {
    // Interpolating bodies are drawn between steps once the frame's last step is done (or at the start
    // of a frame that runs none), so OnUpdate, OnLateUpdate and rendering see smooth poses, while every
    // OnPhysicsStep, the simulation and the contact callbacks see the simulated ones.
    switch (phase) {
    case FramePhase::Input:
        // The last frame's interpolated poses must go before any step of this one, which has to
        // start from the simulated poses.
        bullet_->restoreSimulated();
        stepsThisFrame_ = 0;
        if (!fixedStepDue()) {
            bullet_->placeInterpolated(runtime_.time().fixedStepInterpolation());
        }
        break;
    case FramePhase::PhysicsSimulate:
        bullet_->simulate(runtime_.time().fixedDeltaTime());
        // Counted here so that the check after the contacts already includes this step.
        ++stepsThisFrame_;
        break;
    case FramePhase::PhysicsContacts:
        bullet_->reportContacts();
        // With two steps due, the first leaves the simulated poses for the second, and only the
        // second places interpolated ones.
        if (!fixedStepDue()) {
            bullet_->placeInterpolated(runtime_.time().fixedStepInterpolation());
        }
        break;
    default:
        break;
    }
}

// The callbacks whose listeners the contact tracker has to know about; the two methods below hand
// it the components.
uint32_t PhysicsWorld::listensFor() const {
    return Callback::ContactBegin | Callback::ContactStay | Callback::ContactEnd | Callback::TriggerBegin |
           Callback::TriggerStay | Callback::TriggerEnd;
}

void PhysicsWorld::onComponentLive(Component& component) {
    bullet_->contacts().listenerLive(component);
}

void PhysicsWorld::onComponentNotLive(Component& component) {
    bullet_->contacts().listenerNotLive(component);
}

} // namespace engine
