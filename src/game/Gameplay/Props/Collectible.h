#pragma once

#include <cstdint>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace engine {
class Collider;
}

namespace Controllers {
class GameController;
}

namespace Gameplay {

class AgentController;

// A coin: on an object with a trigger volume, spun and bobbed by a Rotate and a SinMove below it. The
// first agent collider to enter collects it, once: it stops spinning, hops onto the agent's character
// with a punch of its scale, then goes and pays `money` into the running level's coins.
class Collectible : public engine::Component {
    ENGINE_TYPE(Collectible, engine::Component)

public:
    int32_t money = 1;
    // Seconds of the hop onto the character, ≥ 0; the coins are paid when it ends.
    float moveDuration = 0.0f;
    // Set by the pick-up; a collected coin ignores every later collider.
    bool collected = false;
    // The first live game controller, found on creation (searched again when paying if there was none).
    engine::Handle<Controllers::GameController> gameController;

    void OnCreate() override;
    void OnTriggerBegin(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<Collectible>& t);

private:
    void Collect(AgentController& agent);
    void StopEffects();
    void Pay();
};

} // namespace Gameplay
