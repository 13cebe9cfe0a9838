#pragma once

#include "engine/core/base/Event.h"
#include "engine/core/loop/FrameSystem.h"
#include "engine/core/objects/Handle.h"

namespace engine {
class Component;
class Runtime;
} // namespace engine

namespace Models {
class GameModel;
}

namespace Gameplay {

// Where a level's referee (LevelController) meets the game that plays the levels, without either naming
// the other's type: the game's controller follows the levels, handing over its model, and the referee
// takes that model and reports the level's end here. A frame system of the runtime with no phases.
class LevelLink final : public engine::FrameSystem {
public:
    explicit LevelLink(engine::Runtime& /*runtime*/) {}

    // The runtime's link; null in a runtime without the game's systems.
    static LevelLink* of(engine::Runtime& runtime);

    // The game's side: the component that hears the levels' ends, and its member holding the model the
    // levels play on (read when a referee asks, so a model set later is the one it gets).
    void follow(engine::Component& follower, Models::GameModel* const& model);
    // Stops following, if `follower` is the one following.
    void unfollow(const engine::Component& follower);

    // The referee's side: who follows (null when no one does or it is gone), and its model.
    engine::Component* follower() const;
    Models::GameModel* model() const;

    // Raised by the referee when its level is decided: true for a victory.
    engine::Event<bool> LevelFinished{"LevelLink.LevelFinished"};

private:
    engine::Handle<engine::Component> follower_;
    Models::GameModel* const* model_ = nullptr;
};

} // namespace Gameplay
