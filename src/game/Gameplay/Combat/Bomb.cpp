#include "game/Gameplay/Combat/Bomb.h"

namespace Gameplay {

void Bomb::describe(engine::TypeBuilder<Bomb>& t) {
    t.field("explosionRadius", &Bomb::explosionRadius)
        .field("explosionMask", &Bomb::explosionMask)
        .field("explosionForce", &Bomb::explosionForce)
        .field("minExplodeDelay", &Bomb::minExplodeDelay)
        .field("fxExplode", &Bomb::fxExplode)
        .field("fxDecal", &Bomb::fxDecal)
        .field("decalMask", &Bomb::decalMask);
}

void Bomb::AddExplodion(const glm::vec3& /*pos*/) {}

void Bomb::OnCreate() {}

void Bomb::OnContactBegin(const engine::Contact& /*contact*/) {}

engine::Routine Bomb::Run() {
    co_return;
}

void Bomb::PlaceDecal() {}

} // namespace Gameplay
