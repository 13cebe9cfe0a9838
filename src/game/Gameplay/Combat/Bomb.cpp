#include "game/Gameplay/Combat/Bomb.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Rotation.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "game/Gameplay/Combat/IExplosive.h"

namespace Gameplay {

namespace {
// The decal ray starts this far above the bomb and looks twice as far down.
constexpr float kDecalRayLift = 1.0f;
constexpr float kDecalRayLength = 2.0f;
// Lifts the decal off the surface so it does not flicker into it.
constexpr float kDecalOffset = 0.05f;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
} // namespace

ENGINE_DEFINE_TYPE(Bomb)

void Bomb::describe(engine::TypeBuilder<Bomb>& t) {
    t.field("explosionRadius", &Bomb::explosionRadius)
        .field("explosionMask", &Bomb::explosionMask)
        .field("explosionForce", &Bomb::explosionForce)
        .field("minExplodeDelay", &Bomb::minExplodeDelay)
        .field("fxExplode", &Bomb::fxExplode)
        .field("fxDecal", &Bomb::fxDecal)
        .field("decalMask", &Bomb::decalMask);
    // Read-only, for scripts and the state hash.
    t.property("exploded", &Bomb::exploded);
    t.property("touched", &Bomb::touched);
    t.requireComponent<engine::RigidBody>();
    t.requireComponent<engine::Collider>();
}

void Bomb::AddExplodion(const glm::vec3& pos) {
    if (exploded_) {
        return;
    }
    exploded_ = true;
    runtime().system<engine::PhysicsWorld>().overlapSphere(pos, explosionRadius, found_, explosionMask);
    // Destruction is deferred to the end of the frame, so the colliders found stay valid while receivers
    // react; a receiver with several colliders in the sphere hears once for each.
    for (engine::Collider* collider : found_) {
        if (auto* receiver = collider->sceneObject().getComponentInParent<IExplosive>()) {
            receiver->OnExploded(pos, explosionForce, explosionRadius);
        }
    }
}

// The routine starts here rather than before the first frame, so the delay counts from the clone even
// when the bomb is cloned in the middle of a frame.
void Bomb::OnCreate() {
    startRoutine(Run());
}

void Bomb::OnContactBegin(const engine::Contact& /*contact*/) {
    collision_ = true;
}

engine::Routine Bomb::Run() {
    co_await engine::wait::Seconds{minExplodeDelay};
    while (!collision_) {
        co_await engine::wait::Frame{};
    }
    const glm::vec3 pos = transform().position();
    PlayExplosionEffect(pos);
    PlaceDecal();
    AddExplodion(pos);
    runtime().destroy(&sceneObject());
}

void Bomb::PlayExplosionEffect(const glm::vec3& pos) {
    if (fxExplode.empty()) {
        return;
    }
    engine::SceneObject* fx = runtime().instantiate(fxExplode.name);
    if (!fx) {
        return;
    }
    fx->transform().setPositionAndRotation(pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The whole effect plays, its child systems with it.
    for (engine::ParticleSystem* particles : fx->getComponentsInChildren<engine::ParticleSystem>()) {
        particles->play();
    }
}

void Bomb::PlaceDecal() {
    engine::RayHit hit;
    const glm::vec3 origin = transform().position() + kUp * kDecalRayLift;
    if (!runtime().system<engine::PhysicsWorld>().raycast(origin, -kUp, kDecalRayLength, hit, decalMask)) {
        return;
    }
    if (fxDecal.empty()) {
        return;
    }
    engine::SceneObject* decal = runtime().instantiate(fxDecal.name);
    if (!decal) {
        return;
    }
    engine::Transform& t = decal->transform();
    t.setPositionAndRotation(hit.point + hit.normal * kDecalOffset, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.setParent(&hit.collider->sceneObject().transform(), true);
    t.setRotation(engine::Rotation::fromTo(kUp, hit.normal));
}

} // namespace Gameplay
