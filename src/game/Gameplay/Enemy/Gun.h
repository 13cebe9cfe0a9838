#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/objects/AssetName.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"

namespace Gameplay {

// An enemy's weapon. Attack fires one bullet at a point when the gun is ready: at most one shot every
// `fireRate` seconds of game time, `magazineSize` shots, then `reloadTime` seconds of reloading. A shot
// clones `bulletPrefab` at `barrelPoint`, aimed at the target scattered horizontally by `spreadRadius`,
// and plays `muzzleSplashFX` at the barrel as a child of the gun.
class Gun : public engine::Component {
    ENGINE_TYPE(Gun, engine::Component)

public:
    // ---- settings ----
    engine::AssetRef<engine::AssetKind::Template> bulletPrefab; // its root carries a Bullet
    engine::Handle<engine::SceneObject> barrelPoint;            // muzzle position and orientation
    float spreadRadius = 0.0f;                                  // metres
    float reloadTime = 1.0f;                                    // seconds
    int32_t magazineSize = 5;
    float fireRate = 0.1f;                                        // seconds between shots, at least
    float bulletSpeed = 10.0f;                                    // m/s, the bullet's base speed
    engine::AssetRef<engine::AssetKind::Template> muzzleSplashFX; // a particle-system template

    // Fires at `target` (world) when ready; false while reloading or too soon after the last shot.
    bool Attack(const glm::vec3& target);

    int32_t magazine() const { return magazine_; }
    bool isReloading() const { return isReloading_; }
    float lastAttackTime() const { return lastAttackTime_; }

    void OnCreate() override;
    void OnUpdate() override;

    static void describe(engine::TypeBuilder<Gun>& t);

private:
    void Shoot(const glm::vec3& target);
    void PlayMuzzleFlash(const glm::vec3& position, const glm::quat& rotation);

    float lastAttackTime_ = 0.0f;
    int32_t magazine_ = 0;
    bool isReloading_ = false;
    float startReloadTime_ = 0.0f;
};

} // namespace Gameplay
