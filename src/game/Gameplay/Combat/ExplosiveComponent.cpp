/*
 * Passes an explosion on to the object's own rigid body, scaled by `forceFactor`, using the handle
 * that OnCreate looked up. It keeps no record of earlier explosions, so an object with two
 * colliders in a bomb's radius is logged and pushed twice.
 */
#include "game/Gameplay/Combat/ExplosiveComponent.h"

#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/base/portable/NumberText.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/physics/RigidBody.h"

namespace Gameplay {

namespace {
// The shortest text that reads back as the same float: "5000", "2500.5".
std::string floatText(float value) {
    return engine::NumberText::general(value);
}
} // namespace

ENGINE_DEFINE_TYPE(ExplosiveComponent)

void ExplosiveComponent::describe(engine::TypeBuilder<ExplosiveComponent>& t) {
    t.field("forceFactor", &ExplosiveComponent::forceFactor);
    t.requireComponent<engine::RigidBody>();
}

void ExplosiveComponent::OnExploded(const glm::vec3& position, float force, float explosionRadius) {
    const float push = forceFactor * force;
    // Logged ahead of the body check, so a call that finds no body still leaves its line.
    engine::Log::warning(floatText(push));
    engine::RigidBody* rigidBody = body.get();
    if (!rigidBody) {
        return;
    }
    rigidBody->wakeUp();
    rigidBody->pushExplosion(push, position, explosionRadius);
}

void ExplosiveComponent::OnCreate() {
    body = engine::Handle<engine::RigidBody>(getComponent<engine::RigidBody>());
}

} // namespace Gameplay
