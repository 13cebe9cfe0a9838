#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/loop/Routine.h"
#include "engine/core/objects/AssetName.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/LayerSet.h"

namespace engine {
class Collider;
} // namespace engine

namespace Gameplay {

// A thrown bomb. Its routine starts as soon as it is cloned: it waits `minExplodeDelay` seconds of game
// time, then for its first contact, then plays `fxExplode` at its position, puts `fxDecal` on whatever on
// `decalMask` lies below it, delivers the explosion to every IExplosive whose colliders on `explosionMask`
// are within `explosionRadius`, and destroys itself. Needs a rigid body and a collider on its object.
class Bomb : public engine::Component {
    ENGINE_TYPE(Bomb, engine::Component)

public:
    float explosionRadius = 0.0f;
    engine::LayerSet explosionMask = engine::LayerSet::None;
    float explosionForce = 0.0f;
    float minExplodeDelay = 0.0f;                            // seconds after cloning
    engine::AssetRef<engine::AssetKind::Template> fxExplode; // a particle-system template
    engine::AssetRef<engine::AssetKind::Template> fxDecal;   // the scorch mark
    engine::LayerSet decalMask = engine::LayerSet::None;

    // Delivers the explosion at `pos` (world) once; later calls do nothing.
    void AddExplodion(const glm::vec3& pos);

    bool exploded() const { return exploded_; }
    bool touched() const { return collision_; }

    void OnCreate() override;
    void OnContactBegin(const engine::Contact& contact) override;

    static void describe(engine::TypeBuilder<Bomb>& t);

private:
    engine::Routine Run();
    void PlayExplosionEffect(const glm::vec3& pos);
    void PlaceDecal();

    bool exploded_ = false;
    bool collision_ = false;
    std::vector<engine::Collider*> found_; // the explosion query's results, kept to reuse
};

} // namespace Gameplay
