// Cost of a fixed step of a reference scene, built once with our own components and once with raw Bullet
// calls, and the heap use of a steady step. The scene: a 200 × 1 × 200 ground, six 15° ramps in a row, the
// player's sphere steered toward a direction that turns every 200 steps, ten kinematic shooters on a
// circle firing bullets at it (five a magazine, every 0.1 s, a second to reload), a 10 × 5 stack of loose
// boxes and three hanging chains of eleven boxes each. 3,000 fixed steps of 0.02 s, headless. As in the
// game, a bullet that strikes a body is spent: no longer driven, it flies on as the simulation moves it
// until its life ends (otherwise bullets driven into the sphere every step shove it off the ground).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/vec3.hpp>

#include "AllocationCounter.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Rotation.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereShape.h"
#include "game/Gameplay/MovingSphere.h"

namespace {

// ---------------------------------------------------------------------------------------------------------
// The reference scene, shared by both builds.
namespace ref {
constexpr float dt = 0.02f;
constexpr int steps = 3000;
constexpr float pi = 3.14159265358979323846f;

constexpr float rampTilt = 15.0f; // degrees, rising toward +Z
constexpr int rampCount = 6;
constexpr float rampZ = 20.0f;
inline glm::vec3 rampPosition(int i) {
    return {-10.0f + 5.0f * static_cast<float>(i), 0.0f, rampZ};
}

constexpr float sphereRadius = 0.5f;
constexpr float sphereMass = 1.0f;
constexpr int legSteps = 200;
// A five-pointed star: each leg turns 144°, so the sphere stays near the middle (the first leg runs
// straight ahead over the middle ramp).
inline glm::vec3 sphereDirection(int step) {
    const float angle = pi / 2.0f + static_cast<float>(step / legSteps) * (4.0f * pi / 5.0f);
    return {std::cos(angle), 0.0f, std::sin(angle)};
}

constexpr int shooterCount = 10;
constexpr float shooterRadius = 0.4f;
constexpr float shooterHeight = 1.0f; // end to end, caps included
constexpr float shooterCircle = 12.0f;
inline glm::vec3 shooterPosition(int i) {
    const float a = 2.0f * pi * static_cast<float>(i) / shooterCount;
    return {shooterCircle * std::cos(a), shooterHeight / 2.0f, shooterCircle * std::sin(a)};
}
constexpr int fireSteps = 5; // 0.1 s
constexpr int magazine = 5;
constexpr int reloadSteps = 50; // 1 s

constexpr float bulletRadius = 0.1f;
constexpr float bulletMass = 0.1f;
constexpr float bulletSpeed = 10.0f;
constexpr float bulletExtraStart = 1.3f;
constexpr float bulletExtraEnd = 0.7f;
constexpr int bulletLifeSteps = 100; // 2 s
// Past the shooter's capsule and the bullet's own radius.
constexpr float muzzle = shooterRadius + bulletRadius + 0.1f;
// extra = lerp(extra, 0.7, (dt − 1)³ + 1) every step.
inline float nextExtra(float extra) {
    const float t = (dt - 1.0f) * (dt - 1.0f) * (dt - 1.0f) + 1.0f;
    return extra + (bulletExtraEnd - extra) * t;
}

// 10 wide, 5 high, unit boxes of 1 kg, outside the shooters' circle.
constexpr int stackColumns = 10;
constexpr int stackRows = 5;
inline glm::vec3 stackPosition(int column, int row) {
    return {-5.0f + static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f, -20.0f};
}

// Each hangs from a point of the world by its first link's top end and starts as a straight rod tilted 45°
// from the vertical, so it swings down and folds within its joints' limits (the joint to the world
// included: hanging straight down is 45° from where it started). Off to the side, outside the shooters'
// circle. Links run along their own Y axis, end to end.
constexpr int chainCount = 3;
constexpr int chainLinks = 11;
constexpr glm::vec3 linkHalf{0.15f, 0.2f, 0.15f}; // 0.3 × 0.4 × 0.3
constexpr float linkMass = 1.0f;
constexpr float linkLength = 2.0f * linkHalf.y;
constexpr float chainTilt = 45.0f;  // degrees from the vertical, toward +X
constexpr float chainSwing = 60.0f; // degrees, both swing spans
constexpr float chainTwist = 30.0f; // degrees
inline glm::vec3 chainAnchor(int chain) {
    return {-32.0f + 6.0f * static_cast<float>(chain), 7.0f, 0.0f};
}
// Every link's rotation: its +Y up the rod, toward the anchor.
inline glm::quat linkRotation() {
    return glm::angleAxis(chainTilt * pi / 180.0f, glm::vec3(0.0f, 0.0f, 1.0f));
}
inline glm::vec3 linkPosition(int chain, int link) {
    const glm::vec3 down = linkRotation() * glm::vec3(0.0f, -1.0f, 0.0f);
    return chainAnchor(chain) + down * (linkLength * (static_cast<float>(link) + 0.5f));
}
// Where a link holds to the one above (or to the world): the middle of its top face, in its own space.
constexpr glm::vec3 linkAnchor{0.0f, linkHalf.y, 0.0f};

// A shooter's trigger: every `fireSteps` while the magazine lasts, then `reloadSteps` to refill it. The
// shooters start one step apart so that they do not all fire in the same step.
struct Trigger {
    int wait = 0;
    int left = magazine;
    explicit Trigger(int index) : wait(index) {}
    // True when the shooter fires in this step.
    bool step() {
        if (wait > 0) {
            --wait;
            return false;
        }
        if (--left > 0) {
            wait = fireSteps - 1;
        } else {
            left = magazine;
            wait = reloadSteps - 1;
        }
        return true;
    }
};
} // namespace ref

// ---------------------------------------------------------------------------------------------------------
// Bullet's own heap goes through btAlignedAlloc; counted like operator new.
// Bullet's share of the count, apart: its solver keeps pools that grow (and then stay) whenever a step
// needs more room than any step before it.
std::atomic<long long> bulletAllocations{0};
void* countedBulletAlloc(size_t size) {
    if (alloc_counter::counting.load(std::memory_order_relaxed)) {
        alloc_counter::allocations.fetch_add(1, std::memory_order_relaxed);
        bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    return std::malloc(size);
}
void countedBulletFree(void* p) {
    std::free(p);
}
// Before anything of Bullet's is made.
const bool bulletAllocatorCounted = [] {
    btAlignedAllocSetCustom(countedBulletAlloc, countedBulletFree);
    return true;
}();

btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// The scene in plain Bullet, as a game without our layer would write it: the sphere's velocity is steered
// the way MovingSphere steers it (toward the direction at maxSpeed within the acceleration limit, its own
// gravity, a ground probe on the first step off the ground), its contacts read from the manifolds after
// each step, and every dynamic body's pose read back after each step as a renderer would.
class RawScene {
public:
    RawScene()
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          ground_(btVector3(100.0f, 0.5f, 100.0f)), ramp_(btVector3(2.0f, 0.5f, 2.0f)),
          sphere_(ref::sphereRadius),
          shooter_(ref::shooterRadius, ref::shooterHeight - 2.0f * ref::shooterRadius),
          bullet_(ref::bulletRadius), crate_(btVector3(0.5f, 0.5f, 0.5f)), link_(bt(ref::linkHalf)) {
        // Box margins as the layer sets them: at most a fifth of the smallest half extent.
        ground_.setMargin(0.04f);
        ramp_.setMargin(0.04f);
        crate_.setMargin(0.04f);
        link_.setMargin(0.2f * ref::linkHalf.x);
        world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        addBody(ground_, 0.0f, btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
        const btQuaternion tilt(btVector3(1.0f, 0.0f, 0.0f), -ref::rampTilt * ref::pi / 180.0f);
        for (int i = 0; i < ref::rampCount; ++i) {
            addBody(ramp_, 0.0f, btTransform(tilt, bt(ref::rampPosition(i))));
        }
        sphereBody_ =
            addBody(sphere_, ref::sphereMass,
                    btTransform(btQuaternion::getIdentity(), btVector3(0.0f, ref::sphereRadius, 0.0f)),
                    BT_DISABLE_WORLD_GRAVITY);
        for (int i = 0; i < ref::shooterCount; ++i) {
            btRigidBody* s = addBody(shooter_, 0.0f,
                                     btTransform(btQuaternion::getIdentity(), bt(ref::shooterPosition(i))));
            s->setCollisionFlags(s->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            s->setActivationState(DISABLE_DEACTIVATION);
            triggers_.emplace_back(i);
        }
        for (int c = 0; c < ref::stackColumns; ++c) {
            for (int r = 0; r < ref::stackRows; ++r) {
                addBody(crate_, 1.0f, btTransform(btQuaternion::getIdentity(), bt(ref::stackPosition(c, r))));
            }
        }
        const float swing = ref::chainSwing * ref::pi / 180.0f;
        const float twist = ref::chainTwist * ref::pi / 180.0f;
        for (int c = 0; c < ref::chainCount; ++c) {
            btRigidBody* previous = nullptr;
            for (int l = 0; l < ref::chainLinks; ++l) {
                btRigidBody* link = addBody(
                    link_, ref::linkMass, btTransform(bt(ref::linkRotation()), bt(ref::linkPosition(c, l))));
                // The joint's frame in the world: at the anchor, its X (Bullet's twist axis) along the link's
                // Y, seen from each side, as the layer makes it.
                const glm::vec3 anchor = ref::linkPosition(c, l) + ref::linkRotation() * ref::linkAnchor;
                const glm::vec3 axis = ref::linkRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
                const btTransform frame(bt(glm::rotation(glm::vec3(1.0f, 0.0f, 0.0f), axis)), bt(anchor));
                btRigidBody& other = previous ? *previous : btTypedConstraint::getFixedBody();
                auto joint = std::make_unique<btConeTwistConstraint>(
                    *link, other, link->getWorldTransform().inverse() * frame,
                    other.getWorldTransform().inverse() * frame);
                joint->setLimit(swing, swing, twist);
                world_.addConstraint(joint.get(), true);
                joints_.push_back(std::move(joint));
                previous = link;
            }
        }
        bullets_.reserve(256);
        poses_.reserve(256);
    }

    ~RawScene() {
        for (auto& j : joints_) {
            world_.removeConstraint(j.get());
        }
        for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* o = world_.getCollisionObjectArray()[i];
            world_.removeCollisionObject(o);
            delete btRigidBody::upcast(o)->getMotionState();
            delete o;
        }
    }

    RawScene(const RawScene&) = delete;
    RawScene& operator=(const RawScene&) = delete;

    // One fixed step. `spawn` off: no shooter fires and no bullet dies (the steady step).
    void step(bool spawn = true) {
        if (spawn) {
            fire();
        }
        moveBullets(spawn);
        steerSphere();
        world_.stepSimulation(ref::dt, 1, ref::dt);
        readContacts();
        readPoses();
        ++step_;
    }

    int bulletCount() const { return static_cast<int>(bullets_.size()); }
    glm::vec3 spherePosition() const { return fromBt(sphereBody_->getWorldTransform().getOrigin()); }

private:
    // What a body is, in its user index.
    static constexpr int kSceneBody = 0;
    static constexpr int kLiveBullet = 1;
    static constexpr int kSpentBullet = 2;

    struct Flying {
        btRigidBody* body;
        glm::vec3 direction;
        float extra;
        int age;
    };

    btRigidBody* addBody(btCollisionShape& shape, float mass, const btTransform& pose, int flags = 0) {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (mass > 0.0f) {
            shape.calculateLocalInertia(mass, inertia);
        }
        auto* state = new btDefaultMotionState(pose);
        auto* body = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(mass, state, &shape, inertia));
        body->setUserIndex(kSceneBody);
        // The layer's defaults: friction 0.6 for every pair (Bullet multiplies the two sides' values, so
        // each side gets its square root), no bounce, angular damping 0.05, sleep below 0.1 m/s and rad/s.
        body->setFriction(std::sqrt(0.6f));
        body->setRestitution(0.0f);
        body->setDamping(0.0f, 0.05f);
        body->setSleepingThresholds(0.1f, 0.1f);
        body->setFlags(body->getFlags() | flags);
        world_.addRigidBody(body);
        if (flags & BT_DISABLE_WORLD_GRAVITY) {
            body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
        }
        return body;
    }

    void fire() {
        const glm::vec3 target = spherePosition();
        for (int i = 0; i < ref::shooterCount; ++i) {
            if (!triggers_[static_cast<size_t>(i)].step()) {
                continue;
            }
            const glm::vec3 from = ref::shooterPosition(i);
            const glm::vec3 direction = glm::normalize(target - from);
            btRigidBody* b =
                addBody(bullet_, ref::bulletMass,
                        btTransform(btQuaternion::getIdentity(), bt(from + direction * ref::muzzle)),
                        BT_DISABLE_WORLD_GRAVITY);
            b->setUserIndex(kLiveBullet);
            bullets_.push_back({b, direction, ref::bulletExtraStart, 0});
        }
    }

    void moveBullets(bool age) {
        for (Flying& f : bullets_) {
            if (age) {
                ++f.age;
            }
            if (f.body->getUserIndex() != kLiveBullet) {
                continue;
            }
            f.body->activate();
            f.body->setLinearVelocity(bt(f.direction * (ref::bulletSpeed * f.extra)));
            f.extra = ref::nextExtra(f.extra);
        }
        auto dead = std::remove_if(bullets_.begin(), bullets_.end(), [this](const Flying& f) {
            if (f.age < ref::bulletLifeSteps) {
                return false;
            }
            world_.removeRigidBody(f.body);
            delete f.body->getMotionState();
            delete f.body;
            return true;
        });
        bullets_.erase(dead, bullets_.end());
    }

    // MovingSphere's steering, reduced to what costs: the velocity toward the direction within the
    // acceleration limit, its own gravity, and the snapping ray on the first step off the ground.
    void steerSphere() {
        glm::vec3 velocity = fromBt(sphereBody_->getLinearVelocity());
        const bool grounded = groundContacts_ > 0;
        if (!grounded && stepsSinceGrounded_ == 1) {
            const btVector3 from = sphereBody_->getWorldTransform().getOrigin();
            const btVector3 to = from - btVector3(0.0f, 1.0f, 0.0f);
            btCollisionWorld::ClosestRayResultCallback probe(from, to);
            world_.rayTest(from, to, probe);
            if (probe.hasHit() && probe.m_hitNormalWorld.y() >= std::cos(25.0f * ref::pi / 180.0f)) {
                groundNormal_ = fromBt(probe.m_hitNormalWorld);
                groundContacts_ = 1;
            }
        }
        stepsSinceGrounded_ = groundContacts_ > 0 ? 0 : stepsSinceGrounded_ + 1;
        const glm::vec3 normal = groundContacts_ > 0 ? glm::normalize(groundNormal_) : glm::vec3(0, 1, 0);
        const float acceleration = groundContacts_ > 0 ? 10.0f : 1.0f;
        const glm::vec3 direction = ref::sphereDirection(step_);
        auto onPlane = [&normal](glm::vec3 v) { return glm::normalize(v - normal * glm::dot(v, normal)); };
        const glm::vec3 xAxis = onPlane({1, 0, 0});
        const glm::vec3 zAxis = onPlane({0, 0, 1});
        glm::vec3 change(10.0f * direction.x - glm::dot(velocity, xAxis), 0.0f,
                         10.0f * direction.z - glm::dot(velocity, zAxis));
        const float length = glm::length(change);
        if (length > acceleration * ref::dt) {
            change *= acceleration * ref::dt / length;
        }
        velocity += xAxis * change.x + zAxis * change.z;
        velocity.y -= 9.81f * ref::dt;
        sphereBody_->activate();
        sphereBody_->setLinearVelocity(bt(velocity));
        groundContacts_ = 0;
        groundNormal_ = glm::vec3(0.0f);
    }

    // The contacts of this step: the sphere's points, classified as MovingSphere classifies them, and
    // live bullets that struck a body, which are spent.
    void readContacts() {
        const float minGround = std::cos(50.0f * ref::pi / 180.0f);
        const int manifolds = dispatcher_.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            spendBullet(*m, m->getBody0(), m->getBody1());
            spendBullet(*m, m->getBody1(), m->getBody0());
            const bool first = m->getBody0() == sphereBody_;
            if (!first && m->getBody1() != sphereBody_) {
                continue;
            }
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& point = m->getContactPoint(p);
                if (point.getDistance() > 0.0f) {
                    continue;
                }
                // Bullet's normal points from body 1 toward body 0.
                const glm::vec3 normal = fromBt(first ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
                if (normal.y >= minGround) {
                    ++groundContacts_;
                    groundNormal_ += normal;
                }
            }
        }
    }

    void spendBullet(const btPersistentManifold& m, const btCollisionObject* bullet,
                     const btCollisionObject* other) {
        if (bullet->getUserIndex() != kLiveBullet || other->isStaticOrKinematicObject()) {
            return;
        }
        for (int p = 0; p < m.getNumContacts(); ++p) {
            if (m.getContactPoint(p).getDistance() <= 0.0f) {
                const_cast<btCollisionObject*>(bullet)->setUserIndex(kSpentBullet);
                return;
            }
        }
    }

    void readPoses() {
        poses_.clear();
        const btCollisionObjectArray& objects = world_.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btRigidBody* body = btRigidBody::upcast(objects[i]);
            if (body && body->getInvMass() > 0.0f && body->isActive()) {
                btTransform pose;
                body->getMotionState()->getWorldTransform(pose);
                poses_.push_back(pose);
            }
        }
        benchmark::DoNotOptimize(poses_.data());
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btBoxShape ground_;
    btBoxShape ramp_;
    btSphereShape sphere_;
    btCapsuleShape shooter_;
    btSphereShape bullet_;
    btBoxShape crate_;
    btBoxShape link_;
    btRigidBody* sphereBody_ = nullptr;
    std::vector<ref::Trigger> triggers_;
    std::vector<std::unique_ptr<btConeTwistConstraint>> joints_;
    std::vector<Flying> bullets_;
    std::vector<btTransform> poses_;
    int step_ = 0;
    int groundContacts_ = 0;
    glm::vec3 groundNormal_{0.0f};
    int stepsSinceGrounded_ = 0;
};

// ---------------------------------------------------------------------------------------------------------
// The scene with our own components. Shooters and bullets are the bench's own (the game's come later).

// Flies along `direction` at the decaying extra speed until it strikes a body; destroyed when its life
// ends.
class BenchBullet : public engine::Component {
    ENGINE_TYPE_INLINE(BenchBullet, engine::Component)

public:
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    bool aging = true; // off: lives for ever (the steady step)
    static inline int live = 0;

    bool spent() const { return spent_; }
    // One step of flight: the velocity, then the decay of the extra speed.
    void drive() {
        if (spent_) {
            return;
        }
        body_->setVelocity(direction * (ref::bulletSpeed * extra_));
        extra_ = ref::nextExtra(extra_);
    }

    void OnCreate() override {
        body_ = getComponent<engine::RigidBody>();
        ++live;
    }
    void OnDestroy() override { --live; }
    void OnPhysicsStep() override {
        if (aging && ++age_ >= ref::bulletLifeSteps) {
            runtime().destroy(&sceneObject());
            return;
        }
        drive();
    }
    void OnContactBegin(const engine::Contact& contact) override {
        if (contact.body && !contact.body->kinematic()) {
            spent_ = true;
        }
    }

private:
    engine::RigidBody* body_ = nullptr;
    float extra_ = ref::bulletExtraStart;
    int age_ = 0;
    bool spent_ = false;
};

// A kinematic capsule that fires at its target on the reference schedule.
class BenchShooter : public engine::Component {
    ENGINE_TYPE_INLINE(BenchShooter, engine::Component)

public:
    static constexpr int executionOrder = -20; // fires before the bullets and the sphere move

    engine::SceneObject* target = nullptr;
    bool firing = true;
    int index = 0;

    void OnStart() override { trigger_ = ref::Trigger(index); }
    void OnPhysicsStep() override {
        if (!firing || !trigger_.step()) {
            return;
        }
        const glm::vec3 from = transform().position();
        const glm::vec3 direction = glm::normalize(target->transform().position() - from);
        engine::SceneObject* shot = runtime().createObject("Bullet");
        shot->transform().setPosition(from + direction * ref::muzzle);
        auto* body = shot->addComponent<engine::RigidBody>();
        body->setMass(ref::bulletMass);
        body->setUseGravity(false);
        shot->addComponent<engine::SphereShape>()->setRadius(ref::bulletRadius);
        auto* bullet = shot->addComponent<BenchBullet>();
        bullet->direction = direction;
        // It moves in this step already, as the raw scene's bullets do.
        bullet->drive();
    }

private:
    ref::Trigger trigger_{0};
};

// Turns the sphere's desired direction on the reference schedule.
class BenchSteering : public engine::Component {
    ENGINE_TYPE_INLINE(BenchSteering, engine::Component)

public:
    static constexpr int executionOrder = -10; // before MovingSphere's step

    void OnCreate() override { sphere_ = getComponent<Gameplay::MovingSphere>(); }
    void OnPhysicsStep() override { sphere_->SetDesiredVelocity(ref::sphereDirection(step_++)); }

private:
    Gameplay::MovingSphere* sphere_ = nullptr;
    int step_ = 0;
};

class LayerScene {
public:
    LayerScene() {
        BenchBullet::staticType();
        BenchShooter::staticType();
        BenchSteering::staticType();
        runtime_.addSystem<engine::PhysicsWorld>();
        staticBox("Ground", {0.0f, -0.5f, 0.0f}, {}, {200.0f, 1.0f, 200.0f});
        for (int i = 0; i < ref::rampCount; ++i) {
            staticBox("Ramp", ref::rampPosition(i), engine::Rotation::fromEuler({-ref::rampTilt, 0.0f, 0.0f}),
                      {4.0f, 1.0f, 4.0f});
        }

        sphere_ = object("Sphere", {0.0f, ref::sphereRadius, 0.0f});
        sphere_->addComponent<engine::RigidBody>()->setMass(ref::sphereMass);
        sphere_->addComponent<engine::SphereShape>()->setRadius(ref::sphereRadius);
        engine::SceneObject* ball = runtime_.createObject("Ball");
        ball->transform().setParent(&sphere_->transform(), false);
        auto* moving = sphere_->addComponent<Gameplay::MovingSphere>();
        moving->ball = ball;
        sphere_->addComponent<BenchSteering>();

        for (int i = 0; i < ref::shooterCount; ++i) {
            engine::SceneObject* s = object("Shooter", ref::shooterPosition(i));
            s->addComponent<engine::RigidBody>()->setKinematic(true);
            auto* capsule = s->addComponent<engine::CapsuleShape>();
            capsule->setRadius(ref::shooterRadius);
            capsule->setHeight(ref::shooterHeight);
            auto* shooter = s->addComponent<BenchShooter>();
            shooter->target = sphere_;
            shooter->index = i;
            shooters_.push_back(shooter);
        }

        for (int c = 0; c < ref::stackColumns; ++c) {
            for (int r = 0; r < ref::stackRows; ++r) {
                engine::SceneObject* crate = object("Crate", ref::stackPosition(c, r));
                crate->addComponent<engine::RigidBody>(); // 1 kg
                crate->addComponent<engine::BoxShape>();  // 1 × 1 × 1
            }
        }

        for (int c = 0; c < ref::chainCount; ++c) {
            engine::RigidBody* previous = nullptr;
            for (int l = 0; l < ref::chainLinks; ++l) {
                engine::SceneObject* link = object("Link", ref::linkPosition(c, l), ref::linkRotation());
                auto* body = link->addComponent<engine::RigidBody>();
                body->setMass(ref::linkMass);
                link->addComponent<engine::BoxShape>()->setSize(ref::linkHalf * 2.0f);
                auto* joint = link->addComponent<engine::ConeTwistJoint>();
                joint->setAnchor(ref::linkAnchor); // the axis is the link's own Y, the default
                joint->setLimits(ref::chainSwing, ref::chainSwing, ref::chainTwist);
                joint->setConnectedBody(previous); // the first link hangs from the world
                previous = body;
            }
        }
    }

    // One frame of one fixed step. `spawn` off: no shooter fires and no bullet dies (the steady step).
    void step(bool spawn = true) {
        if (spawn != spawning_) {
            spawning_ = spawn;
            for (BenchShooter* s : shooters_) {
                s->firing = spawn;
            }
            for (BenchBullet* b : runtime_.findAll<BenchBullet>()) {
                b->aging = spawn;
            }
        }
        runtime_.step(ref::dt);
    }

    int bulletCount() const { return BenchBullet::live; }
    glm::vec3 spherePosition() const { return sphere_->transform().position(); }

private:
    engine::SceneObject* object(const char* name, const glm::vec3& position,
                                const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        engine::SceneObject* o = runtime_.createObject(name);
        o->transform().setPositionAndRotation(position, rotation);
        return o;
    }
    void staticBox(const char* name, const glm::vec3& position, const glm::quat& rotation,
                   const glm::vec3& size) {
        object(name, position, rotation)->addComponent<engine::BoxShape>()->setSize(size);
    }

    engine::Runtime runtime_;
    engine::SceneObject* sphere_ = nullptr;
    std::vector<BenchShooter*> shooters_;
    bool spawning_ = true;
};

// Runs the whole scene per iteration; only the steps are timed. step_ms is the cost of one fixed step.
template <class Scene> void runReference(benchmark::State& state) {
    double seconds = 0.0;
    int bullets = 0;
    float travelled = 0.0f;
    for (auto _ : state) {
        auto scene = std::make_unique<Scene>();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < ref::steps; ++i) {
            scene->step();
            bullets = std::max(bullets, scene->bulletCount());
        }
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        travelled = glm::length(scene->spherePosition());
    }
    const double steps = static_cast<double>(state.iterations()) * ref::steps;
    state.counters["step_ms"] = seconds * 1e3 / steps;
    state.counters["bullets_max"] = bullets;
    state.counters["sphere_from_start_m"] = travelled;
}

// Heap allocations of a step in which nothing is spawned or destroyed, after the scene has run long
// enough to have bullets in flight and then settled for 300 steps, by which time Bullet's solver pools
// have mostly reached their size. The target is zero.
template <class Scene> void steadyAllocations(benchmark::State& state) {
    auto scene = std::make_unique<Scene>();
    for (int i = 0; i < 150; ++i) {
        scene->step();
    }
    for (int i = 0; i < 300; ++i) {
        scene->step(false);
    }
    long long allocations = 0;
    long long steps = 0;
    bulletAllocations = 0;
    for (auto _ : state) {
        alloc_counter::start();
        scene->step(false);
        allocations += alloc_counter::stop();
        ++steps;
    }
    const double perStep = 1.0 / static_cast<double>(steps);
    state.counters["allocations_per_step"] = static_cast<double>(allocations) * perStep;
    // Of those, made by Bullet's own allocator (its pools reaching a new high) rather than operator new.
    state.counters["bullet_pool_growth_per_step"] = static_cast<double>(bulletAllocations.load()) * perStep;
    state.counters["bullets"] = scene->bulletCount();
}

void BM_ReferenceSceneOurLayer(benchmark::State& state) {
    runReference<LayerScene>(state);
}
BENCHMARK(BM_ReferenceSceneOurLayer)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReferenceSceneRawBullet(benchmark::State& state) {
    runReference<RawScene>(state);
}
BENCHMARK(BM_ReferenceSceneRawBullet)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SteadyStepAllocationsOurLayer(benchmark::State& state) {
    steadyAllocations<LayerScene>(state);
}
BENCHMARK(BM_SteadyStepAllocationsOurLayer)->Iterations(500);

void BM_SteadyStepAllocationsRawBullet(benchmark::State& state) {
    steadyAllocations<RawScene>(state);
}
BENCHMARK(BM_SteadyStepAllocationsRawBullet)->Iterations(500);

} // namespace

BENCHMARK_MAIN();
