/*
 * Holds a handle to the component following the levels and the address of its model member, and
 * answers null once that component is gone.
 */
#include "game/Level/LevelLink.h"

#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/Component.h"

namespace Gameplay {

LevelLink* LevelLink::of(engine::Runtime& runtime) {
    return runtime.findSystem<LevelLink>();
}

void LevelLink::follow(engine::Component& follower, Models::GameModel* const& model) {
    follower_ = engine::Handle<engine::Component>(&follower);
    // Only the member's address is kept, so the member must live as long as its component; model()
    // tests the follower handle before reading through it.
    model_ = &model;
}

engine::Component* LevelLink::follower() const {
    return follower_.get();
}

Models::GameModel* LevelLink::model() const {
    return follower_ ? *model_ : nullptr;
}

void LevelLink::unfollow(const engine::Component& follower) {
    // The comparison keeps a component that was replaced by a later follow() from clearing its
    // successor.
    if (follower_.get() == &follower) {
        follower_ = {};
        model_ = nullptr;
    }
}

} // namespace Gameplay
