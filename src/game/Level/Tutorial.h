#pragma once

#include <string>

#include "engine/core/loop/Routine.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace engine {
class RigidBody;
} // namespace engine

namespace Gameplay {

class AgentController;
class Tutorial_UI;

// A zone on the first two levels that teaches the throw: the agent rolling into its trigger volume is
// held where it is with the hint panel shown, and the next lifted finger (which also throws the bomb)
// lets it go, hides the panel and ends the tutorial. From the third level on it switches itself off.
class Tutorial : public engine::Component {
    ENGINE_TYPE(Tutorial, engine::Component)

public:
    // Levels from this zero-based index on have no tutorial.
    static constexpr int kFirstLevelWithout = 2;

    bool isIn() const { return _isIn; }
    bool isNext() const { return _isNext; }

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<Tutorial>& t);

private:
    // Waits two frames so the level's components have started, then arms the zone or switches it off.
    engine::Routine StartCo();
    engine::RigidBody* sphereBody() const;
    // The agent's lifted finger, unless the press was the UI's (the agent ignores that one as well).
    bool releasedThisFrame() const;

    engine::Handle<AgentController> player;
    engine::Handle<Tutorial_UI> _ui;
    bool _isIn = false;
    bool _isNext = false;
    bool armed_ = false;
    std::string _player = "Player";
};

} // namespace Gameplay
