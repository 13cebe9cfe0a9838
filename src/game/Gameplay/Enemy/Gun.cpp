/*
 * Limits how often an enemy can fire and builds each shot. Attack is the gate: it checks reloading
 * and the time since the last shot, spends a round, calls Shoot and starts a reload when the
 * magazine runs out. Only OnUpdate ends that reload, so the gun must keep updating to fire again.
 * Shoot places the bullet clone and gives it its speed, after which Bullet flies on its own.
 */
#include "game/Gameplay/Enemy/Gun.h"

#include <glm/geometric.hpp>

#include "engine/core/base/Random.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/Rotation.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/reflection/FieldCheck.h"
#include "engine/core/reflection/SettingsCheck.h"
#include "engine/core/reflection/TemplateRoot.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Gameplay/Enemy/Bullet.h"

namespace Gameplay {

namespace {
const glm::vec3 kMuzzleFlashScale{2.0f, 2.0f, 2.0f};

// A gun that names no bullet would aim and never fire.
bool namesABullet(const engine::ComponentSettings& settings, std::string& field, std::string& error) {
    // A missing field, a value of another kind and an empty name are all turned down alike, with
    // the field named in the error.
    const engine::Value* value = settings.find("bulletPrefab");
    const auto* named = value ? value->tryAs<engine::AssetName>() : nullptr;
    if (named && !named->name.empty()) {
        return true;
    }
    field = "bulletPrefab";
    error = "a gun needs a bullet template";
    return false;
}
} // namespace

ENGINE_DEFINE_TYPE(Gun)

void Gun::describe(engine::TypeBuilder<Gun>& t) {
    t.field("bulletPrefab", &Gun::bulletPrefab).attach(engine::TemplateRoot::with<Bullet>());
    t.field("barrelPoint", &Gun::barrelPoint)
        .field("spreadRadius", &Gun::spreadRadius)
        .field("reloadTime", &Gun::reloadTime)
        .field("magazineSize", &Gun::magazineSize)
        .attach(engine::FieldCheck::nonNegative(engine::FieldLimits::count))
        .field("fireRate", &Gun::fireRate)
        .field("bulletSpeed", &Gun::bulletSpeed)
        .field("muzzleSplashFX", &Gun::muzzleSplashFX);
    // Read-only, for scripts and the state hash.
    t.property("magazine", &Gun::magazine);
    t.property("isReloading", &Gun::isReloading);
    t.checkSettings(namesABullet);
}

void Gun::OnCreate() {
    magazine_ = magazineSize;
}

void Gun::OnUpdate() {
    const float now = runtime().time().time();
    if (isReloading_ && now - startReloadTime_ > reloadTime) {
        isReloading_ = false;
        magazine_ = magazineSize;
    }
}

bool Gun::Attack(const glm::vec3& target) {
    if (isReloading_) {
        return false;
    }
    const float now = runtime().time().time();
    // Suppose fireRate is 0.1 and the last shot was at 2.00: a call at 2.05 is refused and one at
    // 2.15 fires. As lastAttackTime_ starts at 0, the first shot also waits until game time
    // reaches fireRate.
    if (now - lastAttackTime_ < fireRate) {
        return false;
    }
    lastAttackTime_ = now;
    --magazine_;
    Shoot(target);
    // With magazineSize 5 the fifth shot brings the count to 0 and starts the reload. A size of 0
    // passes the settings check; its first shot gives -1, which this test also catches, so every
    // shot is followed by a reload.
    if (magazine_ <= 0) {
        isReloading_ = true;
        startReloadTime_ = now;
    }
    return true;
}

void Gun::Shoot(const glm::vec3& target) {
    const glm::vec3 r = engine::Random::insideUnitSphere();
    const engine::Transform& barrel = barrelPoint ? barrelPoint->transform() : transform();
    const glm::vec3 muzzle = barrel.position();
    const glm::quat muzzleRotation = barrel.rotation();
    if (engine::SceneObject* bullet =
            bulletPrefab.empty() ? nullptr : runtime().instantiate(bulletPrefab.name)) {
        // The target's height is kept. With spreadRadius 0.5, an r of 0.6 in x and -0.4 in z
        // shifts the aim by 0.3 and -0.2.
        const glm::vec3 aim{target.x + r.x * spreadRadius, target.y, target.z + r.z * spreadRadius};
        const glm::vec3 toAim = aim - muzzle;
        // An aim point on the muzzle itself gives no direction to look along, so the barrel's own
        // rotation is used.
        const glm::quat heading =
            glm::length(toAim) > 1e-6f ? engine::Rotation::lookRotation(toAim) : muzzleRotation;
        // The rotation has to be in place before the bullet starts, since Bullet::OnStart takes
        // its flight direction from the forward axis and keeps it.
        bullet->transform().setPositionAndRotation(muzzle, heading);
        if (Bullet* b = bullet->getComponent<Bullet>()) {
            b->speed = bulletSpeed;
        }
    }
    // The flash plays even when no bullet could be created.
    PlayMuzzleFlash(muzzle, muzzleRotation);
}

void Gun::PlayMuzzleFlash(const glm::vec3& position, const glm::quat& rotation) {
    if (muzzleSplashFX.empty()) {
        return;
    }
    engine::SceneObject* fx = runtime().instantiate(muzzleSplashFX.name, &transform());
    if (!fx) {
        return;
    }
    // The clone is already a child of the gun, so it is moved to the muzzle explicitly and then
    // follows the gun as it turns.
    fx->transform().setPositionAndRotation(position, rotation);
    fx->transform().setLocalScale(kMuzzleFlashScale);
}

} // namespace Gameplay
