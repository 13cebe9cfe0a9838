#pragma once

// Private to the physics layer: the simulated world and the records that tie components to it. Only the
// layer's own sources include this header.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/objects/LayerSet.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/ShapeFactory.h"

namespace engine {

class Collider;
class Component;
class Joint;
class PhysicsSettings;
class RigidBody;
class SceneObject;
class Transform;

// A body taking part: one btRigidBody whose shape is its colliders' (one directly, several or offset ones
// as a compound), in the frame of its centre of mass.
struct BodyRecord {
    RigidBody* component = nullptr; // null: a free slot
    uint32_t generation = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<int32_t> colliders; // the solid colliders of its shape, in creation order
    uint64_t syncedVersion = 0;     // the transform's change version last read or written
    glm::vec3 scale{1.0f};
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Pushes waiting for the next step: Δv = perMass ÷ mass + direct (and Δω = I⁻¹·perInertia + direct).
    glm::vec3 linearPerMass{0.0f};
    glm::vec3 linearDirect{0.0f};
    glm::vec3 angularPerInertia{0.0f};
    glm::vec3 angularDirect{0.0f};
    bool pushed = false;
    bool shapeDirty = true; // rebuild shape, mass and settings at the next flush
    bool poseDirty = false; // the transform moved since the last flush
    bool inWorld = false;
    bool kinematic = false;
    bool wasActive = true;
    bool nested = false;     // another body is above it: written back every step, after that one
    int32_t parentBody = -1; // the nearest body above it, or -1
    int depth = 0;
    // Drawing between steps: the object's pose at the start and at the end of the last step, and
    // whether its transform holds a blended pose now (the simulated one is put back before the next step).
    glm::vec3 fromPosition{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 toPosition{0.0f};
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool stepPosesKnown = false; // both were recorded and nothing moved or rebuilt the body since
    bool interpolated = false;
    bool marked = false; // scratch of placeInterpolated and restoreSimulated
};

// A collider taking part. Solid colliders of a body are children of its shape; static colliders and
// triggers are collision objects of their own.
struct ColliderRecord {
    Collider* component = nullptr; // null: a free slot
    uint32_t generation = 0;
    int32_t body = -1;  // the body it belongs to, -1 when static
    int32_t child = -1; // its index in the body's compound, -1 otherwise
    BuiltShape shape;
    std::unique_ptr<btCollisionObject> object; // static colliders and triggers only
    uint64_t syncedVersion = 0;
    glm::vec3 scale{1.0f};
    int layer = 0;
    bool trigger = false;
    bool onBodyObject = false; // sits on its body's own object
    bool leftOut = false;      // takes no part (a mesh under a body, no mesh)
    bool leftOutLogged = false;
    bool shapeDirty = true;
    bool poseDirty = false;
    bool filterDirty = false;
    bool inWorld = false;
};

// One constraint between a joint's body and its connected body (or the world).
struct JointRecord {
    Joint* component = nullptr;
    uint32_t generation = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    int32_t bodyA = -1;
    int32_t bodyB = -1; // -1: the world
    bool hadConnectedBody = false;
    bool dirty = true;
    bool gone = false; // its connected body went away: it stays without a constraint
    bool problemLogged = false;
    // The joint's frame in each body's space, kept across rebuilds of the constraint.
    bool framesKnown = false;
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
};

class BulletWorld {
public:
    explicit BulletWorld(const PhysicsSettings& settings);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // ---- components taking part (their OnEnable / OnDisable) ----
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    // A setting that rebuilds the simulated body changed (mass, kinematic, gravity, damping, locks, centre).
    void bodySettingsChanged(RigidBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    // Shape, trigger flag or centre changed.
    void colliderChanged(Collider& collider);
    void colliderMaterialChanged(Collider& collider);
    void addJoint(Joint& joint);
    void removeJoint(Joint& joint);
    void jointChanged(Joint& joint);
    bool jointHolds(const Joint& joint) const;

    // The simulated body of a component taking part, or null.
    btRigidBody* simulated(const RigidBody& body) const;
    // The same, once it has been placed in the world (after the first flush).
    const btRigidBody* simulatedInWorld(const RigidBody& body) const;
    BodyRecord* bodyRecord(const RigidBody& body);
    RigidBody* bodyOf(const Collider& collider) const;
    // Queues a push for the next step (see BodyRecord).
    void push(RigidBody& body, const glm::vec3& linearPerMass, const glm::vec3& linearDirect,
              const glm::vec3& angularPerInertia, const glm::vec3& angularDirect);

    // ---- the step ----
    // Brings the simulation up to date with the components and transforms: new, removed and changed
    // bodies, colliders and joints, moved objects, layers. Steps and queries call it first.
    void flush();
    // Puts back the simulated pose first (restoreSimulated), then steps once.
    void simulate(float seconds);
    void reportContacts();

    // ---- drawing between steps (RigidBody::interpolate) ----
    // Places the objects of interpolating dynamic bodies at the pose `fraction` (0..1) of the way from
    // the last step's start to its end, parents before children. A body whose transform code moved since
    // the step is left alone (the move wins and is a teleport at the next flush); a nested body below a
    // placed one is placed too (at its simulated pose when it does not interpolate), so it is not
    // dragged along. The layer records the versions it writes, so they are not taken for moves.
    void placeInterpolated(float fraction);
    // Writes the simulated pose back to every object placeInterpolated moved and code did not move since
    // (or only to those at and below `underBody`, a body slot).
    void restoreSimulated(int32_t underBody = -1);

    void setGravity(const glm::vec3& gravity);
    glm::vec3 gravity() const { return gravity_; }
    bool queriesHitTriggers() const { return queriesHitTriggers_; }

    // ---- for the contact tracker and the queries ----
    btDiscreteDynamicsWorld& world() { return *world_; }
    // The collider a collision object stands for (its compound child when `childIndex` ≥ 0), or -1.
    int32_t colliderAt(const btCollisionObject* object, int childIndex) const;
    // The one collider an object stands for, or -1 when it is a compound of several (or none).
    int32_t soleCollider(const btCollisionObject* object) const;
    const ColliderRecord& collider(int32_t slot) const { return colliders_[static_cast<size_t>(slot)]; }
    const BodyRecord& body(int32_t slot) const { return bodies_[static_cast<size_t>(slot)]; }
    size_t colliderSlots() const { return colliders_.size(); }
    // Whether layers a and b collide (the matrix as of the last flush).
    bool layersCollide(int a, int b) const;
    // The world transform of a collider's simulated shape (false when it has none).
    bool shapeTransform(int32_t slot, btTransform& out) const;
    // Brings the broadphase boxes of moved bodies up to date before a query.
    void refreshBoxes();
    ContactTracker& contacts() { return contacts_; }

    // Bullet's callbacks reach the one world through these.
    static bool childPairAllowed(const btCollisionShape* a, const btCollisionShape* b);
    static bool contactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int partA, int indexA,
                             const btCollisionObjectWrapper* b, int partB, int indexB);
    bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;

private:
    struct Filter;
    template <class R> static int32_t allocate(std::vector<R>& pool, std::vector<int32_t>& freeSlots);

    int32_t ownerFor(const SceneObject& object) const;
    void reassign(int32_t colliderSlot, int32_t bodySlot);
    void sortBodyOrder();
    void scanColliders();
    void scanBodies();
    void refreshLayerMatrix();
    void flushBody(int32_t slot);
    void flushStandalone(int32_t slot);
    void rebuildBody(int32_t slot);
    btCollisionShape* bodyShape(BodyRecord& body, size_t& usable);
    void setMass(BodyRecord& body, btCollisionShape& shape, size_t usable);
    void setMotionRules(BodyRecord& body);
    void rebuildStandalone(int32_t slot);
    void rebuildJoint(int32_t slot);
    void removeConstraint(JointRecord& joint);
    void removeJointsOf(int32_t bodySlot);
    bool ensureShape(int32_t slot);
    void leaveOut(ColliderRecord& rec, const std::string& why);
    btTransform childTransform(const ColliderRecord& rec, const BodyRecord& body) const;
    btTransform comFrame(const BodyRecord& body) const;
    // The broadphase group and mask of a body (colliderSlot -1) or of a collider's own object.
    void filterOf(int32_t bodySlot, int32_t colliderSlot, int& group, int& mask) const;
    void refreshFilter(btCollisionObject& object, int32_t bodySlot, int32_t colliderSlot);
    void applyPushes();
    void writeBack();
    // The object pose a body's simulated frame stands for.
    void simulatedPose(const BodyRecord& body, glm::vec3& position, glm::quat& rotation) const;
    void recordStepPoses(bool start);
    // Writes an object pose the layer chose and records the versions it leaves, so it is not a move.
    void writePose(BodyRecord& body, const glm::vec3& position, const glm::quat& rotation);
    bool isAtOrBelow(int32_t slot, int32_t ancestor) const;
    float combined(int32_t a, int32_t b, bool friction) const;
    const PhysicsMaterial& materialOf(int32_t slot) const;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<Filter> filter_;
    btEmptyShape emptyShape_;
    ShapeFactory shapes_;
    ContactTracker contacts_;

    std::vector<BodyRecord> bodies_;
    std::vector<ColliderRecord> colliders_;
    std::vector<JointRecord> joints_;
    std::vector<int32_t> freeBodies_;
    std::vector<int32_t> freeColliders_;
    std::vector<int32_t> freeJoints_;
    std::vector<BuiltShape> retired_;
    std::vector<int32_t> bodyOrder_; // live bodies, shallower first, then by slot
    bool bodyOrderDirty_ = false;
    std::unordered_map<const SceneObject*, int32_t> bodyByObject_;

    std::array<uint32_t, kLayerCount> matrix_{};
    uint64_t matrixVersion_ = 0;
    bool boxesStale_ = false;
    bool structureDirty_ = true;

    glm::vec3 gravity_;
    bool queriesHitTriggers_;
    float sleepLinear_;
    float sleepAngular_;
    float contactDistance_;
    int jointIterations_ = 20;
    PhysicsMaterial builtInMaterial_;
    const PhysicsMaterial* defaultMaterial_;
};

} // namespace engine
