/*
 * Keeps Bullet's world in step with the scene's bodies, colliders and joints. Adding, removing or
 * changing a component edits slot records and marks them dirty; flush later turns the marks, and
 * transforms whose changeVersion differs from the recorded one, into Bullet objects. simulate
 * flushes, applies gathered pushes, takes one step and writes poses back, parents before children.
 * Slots tie everything together: components hold them, and Bullet's objects and shapes carry them
 * as user indices. placeInterpolated shows poses between steps, and restoreSimulated undoes that
 * before the simulation or a rebuild reads the transforms.
 */
#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/base/Contract.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/LayerNames.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

// The world Bullet's global callbacks reach; one runtime, so one world, exists at a time.
BulletWorld* activeWorld = nullptr;

// What a collision object stands for (userIndex2); userIndex is the slot, userIndex3 the owning body.
enum Role : int { RoleBody = 1, RoleCollider = 2 };

// A root has depth 0. sortBodyOrder uses this to put parents ahead of their children.
int depthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        ++depth;
    }
    return depth;
}

} // namespace

// The broadphase's pair rule: layers that collide, and something that moves or reports on either side.
struct BulletWorld::Filter : btOverlapFilterCallback {
    explicit Filter(const BulletWorld& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // An installed callback replaces Bullet's default group and mask test, so that test is
        // made here, both ways round, before the dearer look at the records.
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
            return false;
        }
        return world.pairAllowed(static_cast<const btCollisionObject*>(a->m_clientObject),
                                 static_cast<const btCollisionObject*>(b->m_clientObject));
    }
    const BulletWorld& world;
};

// Bullet's world keeps plain pointers to the dispatcher, broadphase, solver and configuration, so
// these must outlive it. The default material falls back to the built-in one, which lets
// materialOf use the pointer without a check.
BulletWorld::BulletWorld(const PhysicsSettings& settings)
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())),
      filter_(std::make_unique<Filter>(*this)), contacts_(*this), gravity_(settings.gravity),
      queriesHitTriggers_(settings.queriesHitTriggers), sleepLinear_(settings.sleepLinearSpeed),
      sleepAngular_(settings.sleepAngularSpeed), contactDistance_(settings.contactDistance),
      defaultMaterial_(settings.defaultMaterial ? settings.defaultMaterial : &builtInMaterial_) {
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(toBullet(gravity_));
    world_->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    // Ten solver iterations for the world make twenty for each joint; rebuildJoint hands the
    // number to the constraint.
    jointIterations_ = 2 * world_->getSolverInfo().m_numIterations;
    // Static objects never move by simulation; the layer refreshes their boxes when it moves them.
    world_->setForceUpdateAllAabbs(false);
    // Bullet's global callbacks are plain functions without a user pointer, so the static handlers
    // find their world through this variable.
    activeWorld = this;
    gCompoundChildShapePairCallback = &BulletWorld::childPairAllowed;
    gContactAddedCallback = &BulletWorld::contactAdded;
    // The broadphase walks its trees for ray tests with a stack it keeps; room for any depth it will
    // reach, made now, means queries never allocate later.
    for (int i = 0; i < broadphase_->m_rayTestStacks.size(); ++i) {
        broadphase_->m_rayTestStacks[i].reserve(1024);
    }
}

// Constraints go first because they refer to bodies, then collision objects, then bodies.
// Components that outlive the world get slot_ -1 and a null world_, so they hold no link to it.
BulletWorld::~BulletWorld() {
    for (JointRecord& j : joints_) {
        removeConstraint(j);
        if (j.component) {
            j.component->slot_ = -1;
            j.component->world_ = nullptr;
        }
    }
    for (ColliderRecord& c : colliders_) {
        if (c.object && c.inWorld) {
            world_->removeCollisionObject(c.object.get());
        }
        if (c.component) {
            c.component->slot_ = -1;
            c.component->world_ = nullptr;
        }
    }
    for (BodyRecord& b : bodies_) {
        if (b.body && b.inWorld) {
            world_->removeRigidBody(b.body.get());
        }
        if (b.component) {
            b.component->slot_ = -1;
            b.component->world_ = nullptr;
        }
    }
    // The pair cache holds a plain pointer to the filter, which is about to be destroyed.
    world_->getPairCache()->setOverlapFilterCallback(nullptr);
    // The callbacks are cleared just by the world they lead to, so a newer world keeps its own.
    if (activeWorld == this) {
        activeWorld = nullptr;
        gCompoundChildShapePairCallback = nullptr;
        gContactAddedCallback = nullptr;
    }
}

// Takes the most recently freed slot before growing the pool. Growing can move the records, so a
// reference into the pool must not be held across this call; slot numbers stay good. A reused
// record still has its old contents, which the callers reset.
template <class R> int32_t BulletWorld::allocate(std::vector<R>& pool, std::vector<int32_t>& freeSlots) {
    if (!freeSlots.empty()) {
        const int32_t slot = freeSlots.back();
        freeSlots.pop_back();
        return slot;
    }
    pool.emplace_back();
    return static_cast<int32_t>(pool.size() - 1);
}

// ---------------------------------------------------------------- bodies

void BulletWorld::addBody(RigidBody& component) {
    SceneObject& object = component.sceneObject();
    // Bodies are looked up by object, so an object can have one. The refused component gets no
    // slot.
    if (bodyByObject_.contains(&object)) {
        Log::warning("Physics: '" + object.name() + "' has a second RigidBody; only the first takes part");
        return;
    }
    const int32_t slot = allocate(bodies_, freeBodies_);
    BodyRecord& b = bodies_[static_cast<size_t>(slot)];
    // The generation survives the reset and goes up by one, so successive users of a slot can be
    // told apart.
    const uint32_t generation = b.generation;
    b = BodyRecord{};
    b.generation = generation + 1;
    b.component = &component;
    // The body starts with an empty shape and is not in the world yet; rebuildBody gives it its
    // shape, inertia and filter and adds it.
    btRigidBody::btRigidBodyConstructionInfo info(component.mass_, nullptr, &emptyShape_);
    b.body = std::make_unique<btRigidBody>(info);
    // The three indices lead from a Bullet object back to the records: colliderAt reads the slot
    // and role, pairAllowed the owning body.
    b.body->setUserIndex(slot);
    b.body->setUserIndex2(RoleBody);
    b.body->setUserIndex3(slot);
    // removeBody saves the velocities to the component, so a body taken out and added again goes
    // on with its motion.
    b.body->setLinearVelocity(toBullet(component.velocity_));
    b.body->setAngularVelocity(toBullet(component.angularVelocity_));
    // Bullet calls contactAdded for objects that carry this flag; without it the materials'
    // friction and bounce would not reach the contact points.
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    component.slot_ = slot;
    bodyByObject_[&object] = slot;
    bodyOrderDirty_ = true;
    structureDirty_ = true;
    // Colliders at or below it now belong to it, unless a body nearer to them has them.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderRecord& c = colliders_[i];
        if (!c.component) {
            continue;
        }
        // The walk starts at the collider's own object, so a collider beside the body is found as
        // well as those below it. ownerFor then picks the nearest body, which may not be this one.
        for (const Transform* t = &c.component->transform(); t; t = t->parent()) {
            if (&t->sceneObject() == &object) {
                reassign(static_cast<int32_t>(i), ownerFor(c.component->sceneObject()));
                break;
            }
        }
    }
    // Only joints that hold this body may change: one on its object, or one connected to it.
    for (JointRecord& j : joints_) {
        if (j.component &&
            (&j.component->sceneObject() == &object || j.component->connected_.get() == &component)) {
            j.dirty = true;
        }
    }
}

void BulletWorld::removeBody(RigidBody& component) {
    const int32_t slot = component.slot_;
    if (slot < 0) {
        return;
    }
    BodyRecord& b = bodies_[static_cast<size_t>(slot)];
    if (b.interpolated) {
        // Leaves its object (and the bodies below) where the simulation has them, not between steps.
        restoreSimulated(slot);
    }
    // The Bullet body is freed below, so its motion is kept in the component for a later addBody.
    component.velocity_ = toGlm(b.body->getLinearVelocity());
    component.angularVelocity_ = toGlm(b.body->getAngularVelocity());
    // Constraints refer to the Bullet body and must be gone before it is.
    removeJointsOf(slot);
    // Erased before the colliders are handed on: otherwise ownerFor would still find this body
    // instead of the next one up.
    bodyByObject_.erase(&component.sceneObject());
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderRecord& c = colliders_[i];
        if (c.component && c.body == slot) {
            reassign(static_cast<int32_t>(i), ownerFor(c.component->sceneObject()));
        }
    }
    // The world lets go first, then the body is freed, then the compound it may point at.
    if (b.inWorld) {
        world_->removeRigidBody(b.body.get());
    }
    b.body.reset();
    b.compound.reset();
    b.colliders.clear();
    b.component = nullptr;
    b.inWorld = false;
    component.slot_ = -1;
    freeBodies_.push_back(slot);
    bodyOrderDirty_ = true;
}

// Any changed setting remakes the whole body at the next flush, since Bullet takes in mass,
// gravity and filter when a body is added.
void BulletWorld::bodySettingsChanged(RigidBody& component) {
    if (component.slot_ >= 0) {
        bodies_[static_cast<size_t>(component.slot_)].shapeDirty = true;
        structureDirty_ = true;
    }
}

// Gives the Bullet body even if it is not in the world or waits to be remade. simulatedInWorld is
// the stricter form.
btRigidBody* BulletWorld::simulated(const RigidBody& component) const {
    return component.slot_ >= 0 ? bodies_[static_cast<size_t>(component.slot_)].body.get() : nullptr;
}

// Null while a rebuild is pending, because the Bullet body does not match the component's settings
// and colliders until then.
const btRigidBody* BulletWorld::simulatedInWorld(const RigidBody& component) const {
    if (component.slot_ < 0) {
        return nullptr;
    }
    const BodyRecord& b = bodies_[static_cast<size_t>(component.slot_)];
    return b.inWorld && !b.shapeDirty ? b.body.get() : nullptr;
}

BodyRecord* BulletWorld::bodyRecord(const RigidBody& component) {
    return component.slot_ >= 0 ? &bodies_[static_cast<size_t>(component.slot_)] : nullptr;
}

RigidBody* BulletWorld::bodyOf(const Collider& collider) const {
    if (collider.slot_ < 0) {
        return nullptr;
    }
    const int32_t b = colliders_[static_cast<size_t>(collider.slot_)].body;
    return b >= 0 ? bodies_[static_cast<size_t>(b)].component : nullptr;
}

// Pushes add up here and take effect in applyPushes at the next step. The first and third amounts
// are scaled by inverse mass and inverse inertia there; the direct ones change the speeds as they
// are. Without a slot the push is dropped.
void BulletWorld::push(RigidBody& component, const glm::vec3& linearPerMass, const glm::vec3& linearDirect,
                       const glm::vec3& angularPerInertia, const glm::vec3& angularDirect) {
    BodyRecord* b = bodyRecord(component);
    if (!b) {
        return;
    }
    b->linearPerMass += linearPerMass;
    b->linearDirect += linearDirect;
    b->angularPerInertia += angularPerInertia;
    b->angularDirect += angularDirect;
    b->pushed = true;
}

// The object itself is looked at first, so a body beside the collider wins over one further up. -1
// means no body at or above it.
int32_t BulletWorld::ownerFor(const SceneObject& object) const {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (auto it = bodyByObject_.find(&t->sceneObject()); it != bodyByObject_.end()) {
            return it->second;
        }
    }
    return -1;
}

void BulletWorld::sortBodyOrder() {
    bodyOrder_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodyRecord& b = bodies_[i];
        if (!b.component) {
            continue;
        }
        b.depth = depthOf(b.component->transform());
        const Transform* parent = b.component->transform().parent();
        // The search starts at the parent, because from the body's own object it would find the
        // body itself.
        b.parentBody = parent ? ownerFor(parent->sceneObject()) : -1;
        b.nested = b.parentBody >= 0;
        bodyOrder_.push_back(static_cast<int32_t>(i));
    }
    // Moving a parent moves its children, so poses must be written from the top down. The stable
    // sort keeps slot order among bodies of equal depth.
    std::stable_sort(bodyOrder_.begin(), bodyOrder_.end(), [this](int32_t a, int32_t b) {
        return bodies_[static_cast<size_t>(a)].depth < bodies_[static_cast<size_t>(b)].depth;
    });
    bodyOrderDirty_ = false;
}

// ---------------------------------------------------------------- colliders

void BulletWorld::addCollider(Collider& component) {
    const int32_t slot = allocate(colliders_, freeColliders_);
    ColliderRecord& c = colliders_[static_cast<size_t>(slot)];
    const uint32_t generation = c.generation;
    c = ColliderRecord{};
    c.generation = generation + 1;
    c.component = &component;
    // Layer and trigger are set before reassign, which uses the trigger flag to decide whether the
    // collider joins the body's shape.
    c.layer = component.sceneObject().layer();
    c.trigger = component.trigger_;
    component.slot_ = slot;
    structureDirty_ = true;
    reassign(slot, ownerFor(component.sceneObject()));
}

void BulletWorld::removeCollider(Collider& component) {
    const int32_t slot = component.slot_;
    if (slot < 0) {
        return;
    }
    // Told first, while the record still names its component.
    contacts_.colliderLeaving(slot);
    ColliderRecord& c = colliders_[static_cast<size_t>(slot)];
    reassign(slot, -1);
    // reassign returns early for a collider that had no body, so its own object can still be here.
    if (c.object && c.inWorld) {
        world_->removeCollisionObject(c.object.get());
    }
    c.object.reset();
    // Its body's compound may still point at the shape until the body is rebuilt at the next flush.
    retired_.push_back(std::move(c.shape));
    c.shape = BuiltShape{};
    c.component = nullptr;
    c.inWorld = false;
    component.slot_ = -1;
    freeColliders_.push_back(slot);
}

void BulletWorld::colliderChanged(Collider& component) {
    if (component.slot_ < 0) {
        return;
    }
    ColliderRecord& c = colliders_[static_cast<size_t>(component.slot_)];
    // Kept now, because the detach below clears c.body.
    const int32_t body = c.body;
    if (c.trigger != component.trigger_) {
        // Solid under a body is part of its shape, a trigger is an object of its own.
        reassign(component.slot_, -1);
        c.trigger = component.trigger_;
        // The detour through -1 is needed: reassign does nothing when the body stays the same, and
        // the first call must run under the old role and the second under the new one.
        reassign(component.slot_, body);
    }
    c.shapeDirty = true;
    // A changed shape gets another try, even if the last one was refused.
    c.leftOut = false;
    if (c.body >= 0) {
        // A solid collider is part of its body's shape, so the body has to be remade as well.
        bodies_[static_cast<size_t>(c.body)].shapeDirty = true;
    }
    structureDirty_ = true;
}

void BulletWorld::colliderMaterialChanged(Collider&) {
    // Materials are read when contact points are made: nothing to rebuild.
}

// The one place where a collider changes owner. It leaves the old body's list, drops its own
// collision object, and joins the new body's list if it is solid. Both bodies are marked for
// rebuilding at the next flush if their lists change.
void BulletWorld::reassign(int32_t slot, int32_t bodySlot) {
    ColliderRecord& c = colliders_[static_cast<size_t>(slot)];
    if (c.body == bodySlot) {
        return;
    }
    if (c.body >= 0) {
        BodyRecord& old = bodies_[static_cast<size_t>(c.body)];
        // Triggers are not in the list; when one leaves, the old body's shape is untouched and
        // need not be remade.
        if (auto it = std::find(old.colliders.begin(), old.colliders.end(), slot);
            it != old.colliders.end()) {
            old.colliders.erase(it);
            old.shapeDirty = true;
        }
    }
    if (c.object) {
        // Its own object goes: it becomes part of a body, or is rebuilt with another role.
        if (c.inWorld) {
            world_->removeCollisionObject(c.object.get());
        }
        c.object.reset();
        c.inWorld = false;
    }
    c.body = bodySlot;
    c.child = -1;
    c.shapeDirty = true;
    c.leftOut = false;
    // A collider on the body's own object moves exactly as the body does. scanColliders uses this
    // to skip work, and bodyShape to do without a compound.
    c.onBodyObject =
        bodySlot >= 0 && c.component &&
        &bodies_[static_cast<size_t>(bodySlot)].component->sceneObject() == &c.component->sceneObject();
    structureDirty_ = true;
    // Triggers and colliders without a body get an object of their own in flushStandalone.
    if (bodySlot < 0 || c.trigger || !c.component) {
        return;
    }
    BodyRecord& b = bodies_[static_cast<size_t>(bodySlot)];
    if (c.component->shapeForm().kind == ShapeForm::Kind::Mesh) {
        leaveOut(c, "a MeshShape cannot move; use a HullShape under a body");
        return;
    }
    // Creation order keeps the compound's children, and so the simulation, the same on every run.
    const uint64_t seq = c.component->creationSequence();
    auto at = std::find_if(b.colliders.begin(), b.colliders.end(), [&](int32_t other) {
        return colliders_[static_cast<size_t>(other)].component->creationSequence() > seq;
    });
    // Inserted before the first collider made later: sequence 5 joining 3 and 9 gives 3, 5, 9.
    b.colliders.insert(at, slot);
    b.shapeDirty = true;
}

void BulletWorld::leaveOut(ColliderRecord& c, const std::string& why) {
    c.leftOut = true;
    // leftOut may be set and cleared many times as settings change; the warning comes once for
    // each record.
    if (!c.leftOutLogged) {
        c.leftOutLogged = true;
        Log::warning("Physics: the " + c.component->typeInfo().name() + " of '" +
                     c.component->sceneObject().name() + "' takes no part: " + why);
    }
}

// Makes the collider's Bullet shape, or keeps the present one if neither its settings nor its
// scale changed. False means it takes no part; leaveOut has then been told why.
bool BulletWorld::ensureShape(int32_t slot) {
    ColliderRecord& c = colliders_[static_cast<size_t>(slot)];
    const glm::vec3 scale = c.component->transform().lossyScale();
    if (!c.shapeDirty && c.shape && scale == c.scale) {
        return !c.leftOut;
    }
    c.scale = scale;
    // Cleared even if making the shape fails. Together with leftOut this keeps flushStandalone
    // from trying a refused shape again until something changes.
    c.shapeDirty = false;
    std::string why;
    // This replaces the old shape, which is why rebuildBody and rebuildStandalone take their
    // object out of the world before coming here.
    c.shape = shapes_.make(c.component->shapeForm(), scale, why);
    if (!c.shape) {
        leaveOut(c, why);
        return false;
    }
    // The shape carries the slot as well, because Bullet's child pair and contact callbacks are
    // given shapes.
    c.shape.shape->setUserIndex(slot);
    c.leftOut = false;
    return true;
}

// Bullet places a body by its centre of mass, not by its object's origin. An unturned object at
// (0,2,0) with its centre of mass at (0,-0.5,0) gives a frame at (0,1.5,0); simulatedPose goes the
// other way.
btTransform BulletWorld::comFrame(const BodyRecord& b) const {
    const Transform& t = b.component->transform();
    const glm::quat rotation = t.rotation();
    return toBullet(t.position() + rotation * b.component->centerOfMass_, rotation);
}

// Places a collider relative to the body's centre of mass. For an unturned body at (5,0,0) with
// its centre of mass at (0,-0.5,0), a collider centred in the world at (5,1,0) lands at (0,1.5,0).
btTransform BulletWorld::childTransform(const ColliderRecord& c, const BodyRecord& b) const {
    const Transform& bt = b.component->transform();
    const Transform& ct = c.component->transform();
    const glm::quat inverse = glm::conjugate(bt.rotation());
    const glm::vec3 com = bt.position() + bt.rotation() * b.component->centerOfMass_;
    return toBullet(inverse * (ct.transformPoint(c.component->center_) - com), inverse * ct.rotation());
}

// Gives the group and mask for a body, as the union over its used colliders, or for one collider
// when colliderSlot is given. Layers 2 and 5 on one body make group 36 (4 + 32). The union lets
// through pairs that single children should not have; childPairAllowed drops those. A body without
// usable colliders gets zero for both and meets nothing.
void BulletWorld::filterOf(int32_t bodySlot, int32_t colliderSlot, int& groupOut, int& maskOut) const {
    uint32_t group = 0;
    uint32_t mask = 0;
    auto add = [&](const ColliderRecord& c) {
        group |= 1u << static_cast<uint32_t>(std::clamp(c.layer, 0, kLayerCount - 1));
        mask |= matrix_[static_cast<size_t>(std::clamp(c.layer, 0, kLayerCount - 1))];
    };
    if (bodySlot >= 0 && colliderSlot < 0) {
        for (int32_t s : bodies_[static_cast<size_t>(bodySlot)].colliders) {
            if (!colliders_[static_cast<size_t>(s)].leftOut) {
                add(colliders_[static_cast<size_t>(s)]);
            }
        }
    } else {
        add(colliders_[static_cast<size_t>(colliderSlot)]);
    }
    groupOut = static_cast<int>(group);
    maskOut = static_cast<int>(mask);
}

void BulletWorld::refreshFilter(btCollisionObject& object, int32_t bodySlot, int32_t colliderSlot) {
    int group = 0;
    int mask = 0;
    filterOf(bodySlot, colliderSlot, group, mask);
    // Without a proxy the object is not in the world, and it gets its filter when it is added.
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        // Refreshing a proxy throws away its pairs, so an unchanged filter is left alone.
        if (proxy->m_collisionFilterGroup == group && proxy->m_collisionFilterMask == mask) {
            return;
        }
        proxy->m_collisionFilterGroup = group;
        proxy->m_collisionFilterMask = mask;
        // A new proxy: pairs the new rule refuses go, the ones it allows are found again.
        world_->refreshBroadphaseProxy(&object);
    }
}

// ---------------------------------------------------------------- flush

void BulletWorld::flush() {
    // The order matters: the matrix comes before the filters that read it, collider scans before
    // bodies because they can mark bodies dirty, and joints last because they need bodies that are
    // already remade.
    refreshLayerMatrix();
    // Until it is sorted again the order may name removed bodies, whose component is null, and
    // scanBodies uses the component unchecked.
    if (bodyOrderDirty_) {
        sortBodyOrder();
    }
    scanColliders();
    scanBodies();
    for (int32_t slot : bodyOrder_) {
        flushBody(slot);
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        flushStandalone(static_cast<int32_t>(i));
    }
    for (size_t i = 0; i < joints_.size(); ++i) {
        JointRecord& j = joints_[i];
        // The second case catches a connected body that went away while its constraint still
        // stands.
        if (j.component && (j.dirty || (j.constraint && j.hadConnectedBody && !j.component->connected_))) {
            rebuildJoint(static_cast<int32_t>(i));
        }
    }
    // Bodies that lost a collider have been rebuilt above, so no compound points at these shapes
    // any more.
    retired_.clear();
    structureDirty_ = false;
}

// A new layer matrix reaches every body's and collider's filter.
void BulletWorld::refreshLayerMatrix() {
    if (const uint64_t version = LayerNames::matrixVersion();
        version != matrixVersion_ || matrixVersion_ == 0) {
        matrixVersion_ = version == 0 ? 1 : version;
        for (int i = 0; i < kLayerCount; ++i) {
            // Row i is a bit set of the layers that layer i collides with; layersCollide and
            // filterOf read it.
            matrix_[static_cast<size_t>(i)] = bitsOf(LayerNames::collidesWith(i));
        }
        for (BodyRecord& b : bodies_) {
            // A body outside the world needs nothing here: rebuildBody works out its filter from
            // the new matrix.
            if (b.component && b.inWorld) {
                refreshFilter(*b.body, static_cast<int32_t>(&b - bodies_.data()), -1);
            }
        }
        for (ColliderRecord& c : colliders_) {
            if (c.component && c.inWorld) {
                c.filterDirty = true;
            }
        }
    }
}

// A body's shape remade, or its pose and its colliders' places written to Bullet.
void BulletWorld::flushBody(int32_t slot) {
    BodyRecord& b = bodies_[static_cast<size_t>(slot)];
    // A rebuild also writes the pose and places the children, so nothing is left to do after it.
    if (b.shapeDirty) {
        rebuildBody(slot);
        return;
    }
    if (b.poseDirty) {
        b.poseDirty = false;
        const btTransform frame = comFrame(b);
        b.body->setWorldTransform(frame);
        // For a kinematic body Bullet works out a velocity from the distance between the
        // interpolation transform and the new one, so that transform is left where it was.
        if (!b.kinematic) {
            // Code moved a dynamic body: a teleport, not a motion (and nothing to draw it between).
            b.body->setInterpolationWorldTransform(frame);
            b.stepPosesKnown = false;
        }
        b.body->activate(true);
        if (b.inWorld) {
            // Bullet has been told not to refresh all boxes itself, and queries may come before
            // the next step, so a moved object's box is updated at once.
            world_->updateSingleAabb(b.body.get());
        }
    }
    if (b.compound) {
        bool moved = false;
        for (int32_t s : b.colliders) {
            ColliderRecord& c = colliders_[static_cast<size_t>(s)];
            // A collider that moved relative to its body is shifted within the compound, which
            // spares a full rebuild.
            if (c.poseDirty && c.child >= 0) {
                c.poseDirty = false;
                b.compound->updateChildTransform(c.child, childTransform(c, b), false);
                moved = true;
            }
        }
        if (moved) {
            // The updates above pass false to put this off, so the bounds are worked out once for
            // all moved children.
            b.compound->recalculateLocalAabb();
            if (b.inWorld) {
                world_->updateSingleAabb(b.body.get());
            }
        }
    }
}

// A collider of its own (a trigger, or one without a body): remade, moved or refiltered.
void BulletWorld::flushStandalone(int32_t slot) {
    ColliderRecord& c = colliders_[static_cast<size_t>(slot)];
    // Solid colliders under a body were dealt with in flushBody.
    if (!c.component || (c.body >= 0 && !c.trigger)) {
        return;
    }
    // The second test covers a collider that lost its object without being refused a shape.
    if (c.shapeDirty || (!c.object && !c.leftOut)) {
        rebuildStandalone(slot);
        return;
    }
    if (c.poseDirty && c.object) {
        c.poseDirty = false;
        const Transform& t = c.component->transform();
        c.object->setWorldTransform(toBullet(t.transformPoint(c.component->center_), t.rotation()));
        if (c.inWorld) {
            world_->updateSingleAabb(c.object.get());
        }
    }
    if (c.filterDirty && c.object && c.inWorld) {
        c.filterDirty = false;
        refreshFilter(*c.object, -1, slot);
    }
}

void BulletWorld::scanColliders() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderRecord& c = colliders_[i];
        if (!c.component) {
            continue;
        }
        const SceneObject& object = c.component->sceneObject();
        if (object.layer() != c.layer) {
            c.layer = object.layer();
            // A body's filter is a union over its colliders, so one collider's new layer means
            // working out the whole body's filter again.
            if (c.body >= 0 && !c.trigger) {
                BodyRecord& b = bodies_[static_cast<size_t>(c.body)];
                if (b.inWorld) {
                    refreshFilter(*b.body, c.body, -1);
                }
            } else {
                c.filterDirty = true;
            }
        }
        const uint64_t version = c.component->transform().changeVersion();
        // writePose and writeBack record the version they cause, so for solid colliders the
        // simulation's own moves do not show up as changes here.
        if (version == c.syncedVersion) {
            continue;
        }
        c.syncedVersion = version;
        if (c.body >= 0 && c.onBodyObject && !c.trigger) {
            continue; // moves with its body; a new scale shows on the body's transform too
        }
        // Something between it and its body, or above it, moved or was re-parented.
        if (const int32_t owner = ownerFor(object); owner != c.body) {
            // No pose mark is needed: reassign has the shape remade, and the rebuild reads the
            // present transform.
            reassign(static_cast<int32_t>(i), owner);
            continue;
        }
        c.poseDirty = true;
        // Scale is built into the shape, so a new one calls for a new shape instead of a move.
        if (c.component->transform().lossyScale() != c.scale) {
            c.shapeDirty = true;
            if (c.body >= 0 && !c.trigger) {
                bodies_[static_cast<size_t>(c.body)].shapeDirty = true;
            }
        }
    }
}

void BulletWorld::scanBodies() {
    for (int32_t slot : bodyOrder_) {
        BodyRecord& b = bodies_[static_cast<size_t>(slot)];
        const Transform& t = b.component->transform();
        const uint64_t version = t.changeVersion();
        // A version that differs from the recorded one means something other than the write-back
        // has changed the transform.
        if (version == b.syncedVersion) {
            continue;
        }
        b.syncedVersion = version;
        b.poseDirty = true;
        if (t.lossyScale() != b.scale) {
            // A body's scale carries down to the colliders below it, so their shapes are remade
            // along with the body.
            b.shapeDirty = true;
            for (int32_t s : b.colliders) {
                colliders_[static_cast<size_t>(s)].shapeDirty = true;
            }
        }
    }
}

// Remakes a body from its component: out of the world, then shape, mass, motion rules and pose,
// then back in. The steps depend on each other: mass needs the shape, and adding needs all of
// them.
void BulletWorld::rebuildBody(int32_t slot) {
    BodyRecord& b = bodies_[static_cast<size_t>(slot)];
    if (b.interpolated) {
        // The body is remade where its transform is: the simulated pose, not one between steps.
        restoreSimulated(slot);
    }
    // The last step's poses may no longer fit, so placeInterpolated leaves the body alone until a
    // new step has recorded both ends.
    b.stepPosesKnown = false;
    RigidBody& rb = *b.component;
    btRigidBody& body = *b.body;
    if (b.inWorld) {
        world_->removeRigidBody(&body);
        b.inWorld = false;
    }
    b.shapeDirty = false;
    b.poseDirty = false;
    b.kinematic = rb.kinematic_;
    const Transform& t = rb.transform();
    b.scale = t.lossyScale();
    // Recorded here so that the next scanBodies does not take the same transform for a new change.
    b.syncedVersion = t.changeVersion();

    size_t usable = 0;
    btCollisionShape* shape = bodyShape(b, usable);
    body.setCollisionShape(shape);
    setMass(b, *shape, usable);
    setMotionRules(b);
    const btTransform frame = comFrame(b);
    body.setWorldTransform(frame);
    body.setInterpolationWorldTransform(frame);
    // The world inertia depends on the body's rotation and on its mass, so it is worked out after
    // both are set.
    body.updateInertiaTensor();
    // writeBack compares against these to skip a body whose pose has not changed.
    b.writtenPosition = t.position();
    b.writtenRotation = t.rotation();
    int group = 0;
    int mask = 0;
    filterOf(slot, -1, group, mask);
    // Adding gives the body the world's gravity unless its flag forbids it, and Bullet sorts
    // bodies by whether they can move, so mass and flags must be final by now.
    world_->addRigidBody(&body, group, mask);
    b.inWorld = true;
    // Counts as active, so writeBack looks at the body after the next step even if it falls asleep
    // in it.
    b.wasActive = true;
    body.activate(true);
}

// The body's shape from its colliders: one collider at the centre of mass is used as it is, anything
// else is a compound; none, an empty shape. `usable` counts the colliders it holds.
btCollisionShape* BulletWorld::bodyShape(BodyRecord& b, size_t& usable) {
    const RigidBody& rb = *b.component;
    std::vector<int32_t>& parts = b.colliders;
    usable = 0;
    int32_t single = -1;
    for (int32_t s : parts) {
        ColliderRecord& c = colliders_[static_cast<size_t>(s)];
        // -1 until the collider has a place in a new compound; shapeTransform reads it.
        c.child = -1;
        c.poseDirty = false;
        c.syncedVersion = c.component->transform().changeVersion();
        if (c.component->shapeForm().kind == ShapeForm::Kind::Mesh) {
            leaveOut(c, "a MeshShape cannot move; use a HullShape under a body");
            continue;
        }
        if (ensureShape(s)) {
            ++usable;
            // Holds the last usable collider, and is used below just when there is exactly one.
            single = s;
        }
    }
    // The Bullet body may still point at the old compound. It is out of the world at this point,
    // and rebuildBody gives it the new shape right after.
    b.compound.reset();
    btCollisionShape* shape = &emptyShape_;
    // All three conditions together mean that the child's offset and rotation would be zero, so a
    // compound would add nothing.
    const bool atCentre = usable == 1 && colliders_[static_cast<size_t>(single)].onBodyObject &&
                          colliders_[static_cast<size_t>(single)].component->center_ == glm::vec3(0.0f) &&
                          rb.centerOfMass_ == glm::vec3(0.0f);
    if (atCentre) {
        shape = colliders_[static_cast<size_t>(single)].shape.shape.get();
    } else if (usable > 0) {
        // No tree of children: bodies have few, and its queries would allocate.
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(usable));
        for (int32_t s : parts) {
            ColliderRecord& c = colliders_[static_cast<size_t>(s)];
            if (c.leftOut) {
                continue;
            }
            // Children get consecutive indices, the same ones Bullet reports in ray hits, so
            // colliderAt can find the collider again. Left-out colliders use up no index.
            c.child = b.compound->getNumChildShapes();
            b.compound->addChildShape(childTransform(c, b), c.shape.shape.get());
        }
        shape = b.compound.get();
    }
    return shape;
}

// Kinematic or dynamic, with the mass and the inertia of its shape (or of a small ball without one).
void BulletWorld::setMass(BodyRecord& b, btCollisionShape& shape, size_t usable) {
    const RigidBody& rb = *b.component;
    btRigidBody& body = *b.body;
    // Both kinds are cleared first, so a body that switches between kinematic and dynamic keeps
    // nothing of its old one.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Must follow setMassProps: a mass of zero makes Bullet mark the body static, and these
        // flags replace that mark with kinematic.
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body is moved by code and must not fall asleep, or Bullet would stop taking
        // up its motion.
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (usable > 0) {
            shape.calculateLocalInertia(rb.mass_, inertia);
        } else {
            // No shape: a ball of half a metre's inertia, so that pushes still turn it sensibly.
            const float i = 0.4f * rb.mass_ * 0.25f;
            // Two fifths of the mass times the radius squared, with a radius of 0.5: a mass of 10
            // gives 0.4 * 10 * 0.25 = 1 about each axis.
            inertia = btVector3(i, i, i);
        }
        body.setCollisionFlags(flags);
        body.setMassProps(rb.mass_, inertia);
        // Left over from a kinematic time. setActivationState does not leave this state, so it has
        // to be forced.
        if (body.getActivationState() == DISABLE_DEACTIVATION) {
            body.forceActivationState(ACTIVE_TAG);
        }
    }
}

// Damping, sleeping, the locked axes and gravity.
void BulletWorld::setMotionRules(BodyRecord& b) {
    const RigidBody& rb = *b.component;
    btRigidBody& body = *b.body;
    // Bullet scales speed by a power of one minus the damping, so values outside 0 to 1 would make
    // no sense there.
    body.setDamping(std::clamp(rb.linearDamping_, 0.0f, 1.0f), std::clamp(rb.angularDamping_, 0.0f, 1.0f));
    body.setSleepingThresholds(sleepLinear_, sleepAngular_);
    // Bullet multiplies velocity changes by these factors: 0 locks a world axis and 1 leaves it
    // free. PositionY alone gives (1, 0, 1). applyPushes uses the same factors for its own
    // changes.
    auto factor = [&](AxisLocks x, AxisLocks y, AxisLocks z) {
        return btVector3(has(rb.locks_, x) ? 0.0f : 1.0f, has(rb.locks_, y) ? 0.0f : 1.0f,
                         has(rb.locks_, z) ? 0.0f : 1.0f);
    };
    body.setLinearFactor(factor(AxisLocks::PositionX, AxisLocks::PositionY, AxisLocks::PositionZ));
    body.setAngularFactor(factor(AxisLocks::RotationX, AxisLocks::RotationY, AxisLocks::RotationZ));
    if (rb.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        // The flag keeps the world from handing its gravity to the body when it is added; the zero
        // removes what it was given before.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void BulletWorld::rebuildStandalone(int32_t slot) {
    ColliderRecord& c = colliders_[static_cast<size_t>(slot)];
    if (c.object && c.inWorld) {
        // Taken out even when the object is kept, so that its new shape, flags and place go
        // through a fresh add.
        world_->removeCollisionObject(c.object.get());
    }
    c.inWorld = false;
    c.poseDirty = false;
    c.filterDirty = false;
    c.syncedVersion = c.component->transform().changeVersion();
    if (c.body >= 0 && c.component->shapeForm().kind == ShapeForm::Kind::Mesh && !c.trigger) {
        leaveOut(c, "a MeshShape cannot move; use a HullShape under a body");
        c.object.reset();
        return;
    }
    // A refused shape leaves the record without an object, and queries skip it by its leftOut
    // mark.
    if (!ensureShape(slot)) {
        c.object.reset();
        return;
    }
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
    }
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape.shape.get());
    o.setUserIndex(slot);
    o.setUserIndex2(RoleCollider);
    // -1 for a collider without a body; pairAllowed reads this as something that belongs to no
    // body.
    o.setUserIndex3(c.body);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.trigger) {
        // Overlaps are still found, but nothing is pushed apart.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    if (c.body >= 0) {
        // A trigger that rides on a body follows its object's transform like a kinematic one.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.setCollisionFlags(flags);
        // Staying awake keeps its box refreshed by Bullet and its pairs tested as the body carries
        // it along.
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o.setCollisionFlags(flags);
        // As Bullet does for static bodies: nothing is tested against a static object for a sleeping body.
        o.forceActivationState(ISLAND_SLEEPING);
    }
    const Transform& t = c.component->transform();
    o.setWorldTransform(toBullet(t.transformPoint(c.component->center_), t.rotation()));
    int group = 0;
    int mask = 0;
    filterOf(-1, slot, group, mask);
    // Bullet works out the box and the first pairs on adding, so shape, flags and transform are
    // all set before.
    world_->addCollisionObject(&o, group, mask);
    c.inWorld = true;
}

// ---------------------------------------------------------------- pair rules

bool BulletWorld::layersCollide(int a, int b) const {
    // A layer outside the range collides with nothing, which also keeps the shift and the row
    // index below within bounds.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        return false;
    }
    return (matrix_[static_cast<size_t>(a)] & (1u << static_cast<uint32_t>(b))) != 0;
}

bool BulletWorld::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    const bool triggerA =
        a->getUserIndex2() == RoleCollider && colliders_[static_cast<size_t>(a->getUserIndex())].trigger;
    const bool triggerB =
        b->getUserIndex2() == RoleCollider && colliders_[static_cast<size_t>(b->getUserIndex())].trigger;
    // -1 for an object without a body. The test below asks for a real slot first, so two such
    // objects do not count as one body.
    const int bodyA = a->getUserIndex3();
    const int bodyB = b->getUserIndex3();
    if (bodyA >= 0 && bodyA == bodyB) {
        return false; // a body's own trigger
    }
    if (triggerA || triggerB) {
        // A trigger reports what moves: at least one side belongs to a body (dynamic or kinematic).
        return bodyA >= 0 || bodyB >= 0;
    }
    // Solid pairs: something must be simulated.
    auto dynamic = [](const btCollisionObject* o) { return !o->isStaticOrKinematicObject(); };
    // Two kinematic bodies, or a kinematic one and a static collider, could not push each other,
    // so no contact is made for them.
    return dynamic(a) || dynamic(b);
}

// Bullet asks this for each child of a compound, where the exact layers are known. A body on
// layers 2 and 5 may pass the broadphase through layer 5, and its layer 2 child is then turned
// away here.
bool BulletWorld::childPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    const BulletWorld* w = activeWorld;
    const int sa = a->getUserIndex();
    const int sb = b->getUserIndex();
    // A compound or other shape without a collider's slot is let through; the decision then falls
    // to its children or has been made by the broadphase.
    if (!w || sa < 0 || sb < 0 || static_cast<size_t>(sa) >= w->colliders_.size() ||
        static_cast<size_t>(sb) >= w->colliders_.size()) {
        return true;
    }
    return w->layersCollide(w->colliders_[static_cast<size_t>(sa)].layer,
                            w->colliders_[static_cast<size_t>(sb)].layer);
}

// Finds the collider slot behind a Bullet object, or -1. For a body with a compound the child
// index is required; for a body that uses a single shape directly, and for a standalone collider,
// it is ignored.
int32_t BulletWorld::colliderAt(const btCollisionObject* object, int childIndex) const {
    const int slot = object->getUserIndex();
    if (slot < 0) {
        return -1;
    }
    if (object->getUserIndex2() == RoleCollider) {
        return colliders_[static_cast<size_t>(slot)].component ? slot : -1;
    }
    if (object->getUserIndex2() != RoleBody) {
        return -1;
    }
    const BodyRecord& b = bodies_[static_cast<size_t>(slot)];
    if (b.compound) {
        if (childIndex < 0 || childIndex >= b.compound->getNumChildShapes()) {
            return -1;
        }
        return b.compound->getChildShape(childIndex)->getUserIndex();
    }
    const int shapeSlot = b.body->getCollisionShape()->getUserIndex();
    return shapeSlot;
}

// The collider that stands for the whole object, or -1 for a compound, where a child index would
// be needed to choose.
int32_t BulletWorld::soleCollider(const btCollisionObject* object) const {
    if (object->getUserIndex2() == RoleBody && object->getUserIndex() >= 0 &&
        bodies_[static_cast<size_t>(object->getUserIndex())].compound) {
        return -1;
    }
    return colliderAt(object, -1);
}

const PhysicsMaterial& BulletWorld::materialOf(int32_t slot) const {
    const Collider* c = colliders_[static_cast<size_t>(slot)].component;
    return c && c->material_ ? *c->material_ : *defaultMaterial_;
}

float BulletWorld::combined(int32_t a, int32_t b, bool friction) const {
    const PhysicsMaterial& ma = materialOf(a);
    const PhysicsMaterial& mb = materialOf(b);
    return friction
               ? PhysicsMaterial::combine(ma.friction, ma.frictionCombine, mb.friction, mb.frictionCombine)
               : PhysicsMaterial::combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
}

// Runs as Bullet adds a contact point and replaces the friction and bounce it worked out with
// those of the two materials.
bool BulletWorld::contactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                               const btCollisionObjectWrapper* b, int, int) {
    const BulletWorld* w = activeWorld;
    if (!w) {
        return false;
    }
    auto slotOf = [w](const btCollisionObjectWrapper* wrap) {
        // Inside a compound the wrapper's shape is the child, which carries its slot. A mesh
        // triangle comes as a temporary shape without one, and then the object itself gives the
        // slot.
        const int s = wrap->getCollisionShape()->getUserIndex();
        return s >= 0 ? s : w->colliderAt(wrap->getCollisionObject(), -1);
    };
    const int32_t sa = slotOf(a);
    const int32_t sb = slotOf(b);
    if (sa < 0 || sb < 0) {
        return false;
    }
    point.m_combinedFriction = w->combined(sa, sb, true);
    point.m_combinedRestitution = w->combined(sa, sb, false);
    return true;
}

// Reports where Bullet has the collider, not where its transform is, so queries are answered from
// simulated poses even while interpolated ones are shown. False means it has no place in the world
// now.
bool BulletWorld::shapeTransform(int32_t slot, btTransform& out) const {
    const ColliderRecord& c = colliders_[static_cast<size_t>(slot)];
    if (!c.component || c.leftOut) {
        return false;
    }
    if (c.object && c.inWorld) {
        out = c.object->getWorldTransform();
        return true;
    }
    if (c.body < 0) {
        return false;
    }
    const BodyRecord& b = bodies_[static_cast<size_t>(c.body)];
    if (!b.inWorld) {
        return false;
    }
    // A compound's child is placed relative to the body's centre of mass, the same frame
    // childTransform used.
    if (b.compound && c.child >= 0) {
        out = b.body->getWorldTransform() * b.compound->getChildTransform(c.child);
        return true;
    }
    // The shape is compared so that a body still carrying some other shape is not taken for this
    // collider.
    if (!b.compound && b.body->getCollisionShape() == c.shape.shape.get()) {
        out = b.body->getWorldTransform();
        return true;
    }
    return false;
}

void BulletWorld::refreshBoxes() {
    // Bullet updates its boxes before it moves the bodies in a step, so afterwards they lag
    // behind. The flag makes one refresh serve all queries until the next step.
    if (boxesStale_) {
        boxesStale_ = false;
        world_->updateAabbs();
    }
}

// ---------------------------------------------------------------- the step

void BulletWorld::setGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    world_->setGravity(toBullet(gravity));
    // Bullet passes new gravity on to active bodies only, so sleeping ones get it here. All are
    // woken, since a body at rest may have to fall another way.
    for (BodyRecord& b : bodies_) {
        if (b.component && b.inWorld) {
            if (b.component->useGravity_) {
                b.body->setGravity(toBullet(gravity));
            }
            b.body->activate(true);
        }
    }
}

void BulletWorld::applyPushes() {
    for (int32_t slot : bodyOrder_) {
        BodyRecord& b = bodies_[static_cast<size_t>(slot)];
        // Bodies without new pushes are skipped, so a resting body is not woken.
        if (!b.pushed) {
            continue;
        }
        b.pushed = false;
        btRigidBody& body = *b.body;
        if (!b.kinematic && b.inWorld) {
            // With mass 2, a per-mass push of (10,0,0) and a direct one of (1,0,0) change the
            // speed by 10 / 2 + 1 = 6 along X.
            const btVector3 dv = toBullet(b.linearPerMass) * body.getInvMass() + toBullet(b.linearDirect);
            body.setLinearVelocity(body.getLinearVelocity() + dv * body.getLinearFactor());
            // The world inertia takes the body's present rotation into account, so the same push
            // turns a long body differently about different axes.
            const btVector3 dw =
                body.getInvInertiaTensorWorld() * toBullet(b.angularPerInertia) + toBullet(b.angularDirect);
            body.setAngularVelocity(body.getAngularVelocity() + dw * body.getAngularFactor());
            body.activate(true);
        }
        // Cleared even when not applied: pushes on a kinematic body are dropped and do not wait
        // for it to become dynamic.
        b.linearPerMass = b.linearDirect = b.angularPerInertia = b.angularDirect = glm::vec3(0.0f);
    }
}

// Takes one step of the given length. Pushes come after flush, which may remake bodies, and the
// starting poses are recorded after it too, so a teleport is part of the start and not of the
// motion.
void BulletWorld::simulate(float seconds) {
    // The step starts from the simulated poses, whatever was drawn between steps.
    restoreSimulated();
    flush();
    applyPushes();
    recordStepPoses(true);
    // Exactly one step of the given length: Bullet's own accumulator stays out of it.
    world_->stepSimulation(seconds, 0);
    writeBack();
    recordStepPoses(false);
    boxesStale_ = true;
}

// Undoes comFrame: a frame at (0,1.5,0) without rotation and a centre of mass at (0,-0.5,0) put
// the object at (0,2,0).
void BulletWorld::simulatedPose(const BodyRecord& b, glm::vec3& position, glm::quat& rotation) const {
    const btTransform& frame = b.body->getWorldTransform();
    rotation = toGlm(frame.getRotation());
    position = toGlm(frame.getOrigin()) - rotation * b.component->centerOfMass_;
}

void BulletWorld::recordStepPoses(bool start) {
    for (int32_t slot : bodyOrder_) {
        BodyRecord& b = bodies_[static_cast<size_t>(slot)];
        // A kinematic body is placed by code, so there is no simulated motion to blend.
        if (!b.component || !b.inWorld || b.kinematic) {
            continue;
        }
        if (start) {
            simulatedPose(b, b.fromPosition, b.fromRotation);
            b.stepPosesKnown = true;
        } else {
            simulatedPose(b, b.toPosition, b.toRotation);
        }
    }
}

void BulletWorld::writePose(BodyRecord& b, const glm::vec3& position, const glm::quat& rotation) {
    Transform& t = b.component->transform();
    t.setPositionAndRotation(position, rotation);
    // Recording the version marks this write as our own; otherwise the next scan would take it for
    // a teleport.
    b.syncedVersion = t.changeVersion();
    for (int32_t s : b.colliders) {
        ColliderRecord& c = colliders_[static_cast<size_t>(s)];
        // The colliders below the body have moved with it and have not changed their place in its
        // shape.
        c.syncedVersion = c.component->transform().changeVersion();
    }
}

bool BulletWorld::isAtOrBelow(int32_t slot, int32_t ancestor) const {
    // Bounded by the hierarchy's depth: parentBody always names a shallower body.
    for (int32_t s = slot; s >= 0; s = bodies_[static_cast<size_t>(s)].parentBody) {
        if (s == ancestor) {
            return true;
        }
    }
    return false;
}

// Places bodies between the last step's start and end for drawing: fraction 0 is the start, 1 the
// end. Bullet's own poses are not touched, so restoreSimulated can take them back from there.
void BulletWorld::placeInterpolated(float fraction) {
    if (bodyOrderDirty_) {
        sortBodyOrder();
    }
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // Who is placed is decided before anything is written: a parent's write changes its children's
    // versions, which must not read as moves.
    for (int32_t slot : bodyOrder_) {
        BodyRecord& b = bodies_[static_cast<size_t>(slot)];
        b.marked = false;
        if (!b.component || !b.inWorld || b.kinematic || b.shapeDirty || !b.stepPosesKnown) {
            continue;
        }
        // Parents come first in the order, so the parent's mark is already decided. A child of a
        // placed body has to be written too, or it would be dragged along with its parent.
        const bool belowPlaced = b.parentBody >= 0 && bodies_[static_cast<size_t>(b.parentBody)].marked;
        const bool blends =
            b.component->interpolate_ && (b.fromPosition != b.toPosition || b.fromRotation != b.toRotation);
        // A different version means code has moved the body since the last write; that move is
        // left alone.
        if ((blends || belowPlaced) && b.component->transform().changeVersion() == b.syncedVersion) {
            b.marked = true;
        }
    }
    for (int32_t slot : bodyOrder_) {
        BodyRecord& b = bodies_[static_cast<size_t>(slot)];
        if (!b.marked) {
            continue;
        }
        if (b.component->interpolate_) {
            // A body going from x = 2 to x = 4 is shown at 2.5 for a fraction of 0.25.
            writePose(b, glm::mix(b.fromPosition, b.toPosition, fraction),
                      glm::slerp(b.fromRotation, b.toRotation, fraction));
        } else {
            // A body that does not interpolate is here because its parent was placed; it is put
            // back at its pose from the end of the step.
            writePose(b, b.toPosition, b.toRotation);
        }
        b.interpolated = true;
    }
}

// Puts interpolated bodies back at Bullet's poses. A slot limits this to that body and those below
// it; a negative value takes in all of them. Bodies are chosen in one pass and written in another,
// because writing a parent changes its children's versions.
void BulletWorld::restoreSimulated(int32_t underBody) {
    if (bodyOrderDirty_) {
        sortBodyOrder();
    }
    bool any = false;
    for (int32_t slot : bodyOrder_) {
        BodyRecord& b = bodies_[static_cast<size_t>(slot)];
        b.marked = false;
        if (!b.component || !b.interpolated || (underBody >= 0 && !isAtOrBelow(slot, underBody))) {
            continue;
        }
        // Cleared even if the pose is not restored: from here on the transform counts as the
        // body's real place.
        b.interpolated = false;
        // Moved by code since it was placed: that move stands (a teleport at the next flush).
        b.marked = b.component->transform().changeVersion() == b.syncedVersion;
        any = any || b.marked;
    }
    if (!any) {
        return;
    }
    for (int32_t slot : bodyOrder_) {
        BodyRecord& b = bodies_[static_cast<size_t>(slot)];
        if (b.marked) {
            glm::vec3 position;
            glm::quat rotation;
            simulatedPose(b, position, rotation);
            writePose(b, position, rotation);
        }
    }
}

void BulletWorld::writeBack() {
    for (int32_t slot : bodyOrder_) {
        BodyRecord& b = bodies_[static_cast<size_t>(slot)];
        if (!b.inWorld || b.kinematic) {
            continue;
        }
        const bool active = b.body->isActive();
        // A body asleep both now and after the last step has not moved. One that has just fallen
        // asleep is written once more, and a nested one is still checked because its parent's move
        // may have dragged it.
        if (!active && !b.wasActive && !b.nested) {
            continue;
        }
        b.wasActive = active;
        const btTransform& frame = b.body->getWorldTransform();
        const glm::quat rotation = toGlm(frame.getRotation());
        const glm::vec3 position = toGlm(frame.getOrigin()) - rotation * b.component->centerOfMass_;
        Transform& t = b.component->transform();
        // The version is compared along with the pose: a nested body may be where it was in Bullet
        // while its parent has just carried its transform away.
        if (position == b.writtenPosition && rotation == b.writtenRotation &&
            t.changeVersion() == b.syncedVersion) {
            continue;
        }
        t.setPositionAndRotation(position, rotation);
        // Read back what the transform holds, so that the next step's comparison sees its own rounding.
        b.writtenPosition = position;
        b.writtenRotation = rotation;
        b.syncedVersion = t.changeVersion();
        // The body's own colliders moved with it; only its triggers must follow at the next flush.
        for (int32_t s : b.colliders) {
            ColliderRecord& c = colliders_[static_cast<size_t>(s)];
            c.syncedVersion = c.component->transform().changeVersion();
        }
    }
}

void BulletWorld::reportContacts() {
    contacts_.gather(*dispatcher_, contactDistance_);
    contacts_.deliver();
}

// ---------------------------------------------------------------- joints

void BulletWorld::addJoint(Joint& component) {
    // No constraint is made yet; rebuildJoint does that during a flush, when the bodies are ready.
    const int32_t slot = allocate(joints_, freeJoints_);
    JointRecord& j = joints_[static_cast<size_t>(slot)];
    const uint32_t generation = j.generation;
    j = JointRecord{};
    j.generation = generation + 1;
    j.component = &component;
    component.slot_ = slot;
    structureDirty_ = true;
}

void BulletWorld::removeJoint(Joint& component) {
    const int32_t slot = component.slot_;
    if (slot < 0) {
        return;
    }
    JointRecord& j = joints_[static_cast<size_t>(slot)];
    removeConstraint(j);
    j.component = nullptr;
    component.slot_ = -1;
    freeJoints_.push_back(slot);
}

// A change of settings gives a joint that let go another chance, and its frames are taken anew
// from where the bodies are now.
void BulletWorld::jointChanged(Joint& component) {
    if (component.slot_ >= 0) {
        JointRecord& j = joints_[static_cast<size_t>(component.slot_)];
        j.dirty = true;
        j.gone = false;
        j.framesKnown = false;
        structureDirty_ = true;
    }
}

// True while a constraint stands, which is not the case for a joint that waits, let go or has a
// problem.
bool BulletWorld::jointHolds(const Joint& component) const {
    return component.slot_ >= 0 && joints_[static_cast<size_t>(component.slot_)].constraint != nullptr;
}

void BulletWorld::removeConstraint(JointRecord& j) {
    if (j.constraint) {
        // The world must forget the constraint before it is freed.
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
}

void BulletWorld::removeJointsOf(int32_t bodySlot) {
    for (JointRecord& j : joints_) {
        // Only joints with a standing constraint can hold this body; the two slots were recorded
        // when it was made.
        if (!j.component || !j.constraint || (j.bodyA != bodySlot && j.bodyB != bodySlot)) {
            continue;
        }
        removeConstraint(j);
        const RigidBody* connected = j.component->connected_.get();
        // A connected body that still exists has merely been taken out and may return, so that
        // case falls to the other branch.
        if (j.bodyB == bodySlot && j.bodyA != bodySlot && (!connected || connected->destroyPending())) {
            // Its connected body is destroyed: the joint lets go and stays so until it is given another.
            j.gone = true;
            Log::info("Physics: the joint on '" + j.component->sceneObject().name() +
                      "' lets go: its connected body is gone");
        } else {
            j.dirty = true; // its own body may come back
        }
    }
}

void BulletWorld::rebuildJoint(int32_t slot) {
    JointRecord& j = joints_[static_cast<size_t>(slot)];
    Joint& joint = *j.component;
    removeConstraint(j);
    j.dirty = false;
    if (j.gone) {
        return;
    }
    auto problem = [&](const std::string& what) {
        // Once for each record, since a joint may come through here many times with the same
        // trouble.
        if (!j.problemLogged) {
            j.problemLogged = true;
            Log::warning("Physics: the joint on '" + joint.sceneObject().name() + "' " + what);
        }
    };
    auto it = bodyByObject_.find(&joint.sceneObject());
    // The dirty mark is already cleared, so the joint rests here until addBody marks it again.
    if (it == bodyByObject_.end()) {
        problem("has no RigidBody on its object; it holds nothing");
        return;
    }
    RigidBody* connected = joint.connected_.get();
    int32_t other = -1;
    if (connected) {
        other = connected->slot_;
        if (other < 0) {
            return; // it waits for its connected body to take part again
        }
        if (other == it->second) {
            problem("is connected to its own body; it holds nothing");
            return;
        }
    } else if (j.hadConnectedBody) {
        // It had a connected body and now has none. Going on would fasten it to the world at that
        // spot, so it lets go instead.
        j.gone = true;
        Log::info("Physics: the joint on '" + joint.sceneObject().name() +
                  "' lets go: its connected body is gone");
        return;
    }
    BodyRecord& a = bodies_[static_cast<size_t>(it->second)];
    // The constraint needs bodies with their present mass and pose, so one still marked dirty is
    // remade first.
    if (a.shapeDirty) {
        rebuildBody(it->second);
    }
    if (other >= 0 && bodies_[static_cast<size_t>(other)].shapeDirty) {
        rebuildBody(other);
    }
    btRigidBody& bodyA = *a.body;
    // Without a connected body the joint holds its body to Bullet's fixed one, that is, to a spot
    // in the world.
    btRigidBody& bodyB =
        other >= 0 ? *bodies_[static_cast<size_t>(other)].body : btTypedConstraint::getFixedBody();
    const JointForm form = joint.jointForm();
    // The frames are found once, from the poses when the joint is first made (or its settings change):
    // a joint rebuilt because one of its bodies was rebuilt holds them where they were, not where the
    // bodies have swung to since.
    if (!j.framesKnown || j.bodyA != it->second || j.bodyB != other) {
        const Transform& t = joint.transform();
        // The joint's frame in the world: at the anchor, its X along the axis.
        const glm::vec3 anchor = t.transformPoint(joint.anchor_);
        glm::vec3 axis = t.transformDirection(form.axis);
        // An axis of zero length cannot be normalized and falls back to world X.
        axis = glm::length(axis) > 0.0f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
        const glm::quat axisFrame = glm::rotation(glm::vec3(1, 0, 0), axis);
        const btTransform world = toBullet(anchor, axisFrame);
        // Both frames come from the same place in the world, so the joint starts without any error
        // to correct. They are relative to the bodies' centres of mass, as Bullet expects.
        j.frameA = bodyA.getWorldTransform().inverse() * world;
        j.frameB = bodyB.getWorldTransform().inverse() * world;
        j.framesKnown = true;
    }
    const btTransform& frameA = j.frameA;
    const btTransform& frameB = j.frameB;
    switch (form.kind) {
    case JointForm::Kind::Fixed:
        j.constraint = std::make_unique<btFixedConstraint>(bodyA, bodyB, frameA, frameB);
        break;
    case JointForm::Kind::Hinge: {
        // Bullet's hinge turns about the frames' Z axis.
        const btQuaternion toZ(btVector3(0, 1, 0), SIMD_HALF_PI);
        // A quarter turn about Y brings the frame's Z onto its old X, the joint's axis. Both
        // frames get the same turn, so they still agree.
        btTransform hingeA = frameA;
        btTransform hingeB = frameB;
        hingeA.setRotation(frameA.getRotation() * toZ);
        hingeB.setRotation(frameB.getRotation() * toZ);
        auto hinge = std::make_unique<btHingeConstraint>(bodyA, bodyB, hingeA, hingeB);
        // Without limits the hinge turns freely. The form's angles are in degrees and Bullet's in
        // radians.
        if (form.useLimits) {
            hinge->setLimit(glm::radians(form.minAngle), glm::radians(form.maxAngle));
        }
        j.constraint = std::move(hinge);
        break;
    }
    case JointForm::Kind::ConeTwist: {
        auto cone = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, frameA, frameB);
        // Twist is measured about the frames' X, the joint's axis, and the two swings away from
        // it.
        cone->setLimit(glm::radians(form.swing1), glm::radians(form.swing2), glm::radians(form.twist));
        j.constraint = std::move(cone);
        break;
    }
    }
    // Recorded for later: removeJointsOf finds the joint by these slots, and the next rebuild
    // keeps the frames if both are the same.
    j.bodyA = it->second;
    j.bodyB = other;
    j.hadConnectedBody = connected != nullptr;
    // Chains and ragdolls hand big impulses along several joints in one step; twice the world's
    // iterations keep them together (and near their limits) when they land or are blown away.
    j.constraint->setOverrideNumSolverIterations(jointIterations_);
    // The two bodies of a joint pass through each other.
    world_->addConstraint(j.constraint.get(), true);
    // A sleeping body would not answer to its new joint until something else woke it.
    bodyA.activate(true);
    bodyB.activate(true);
}

} // namespace engine
