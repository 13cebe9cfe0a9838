#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "game/Kernel/Advertising/HyperRewarded.h"

namespace Views::GameEnd {

// Chooses, once before its first frame, which buttons the defeat screen shows: the revive video and
// no-thanks when the wrapper's UseRevive is on, the plain restart button otherwise.
class LoseViewRvHandler : public engine::Component {
    ENGINE_TYPE(LoseViewRvHandler, engine::Component)

public:
    engine::Handle<engine::SceneObject> btnRevive;
    engine::Handle<engine::SceneObject> btnNoThanks;
    engine::Handle<engine::SceneObject> btnRestart;

    // Finds the ad wrapper.
    void OnCreate() override;
    void OnStart() override;

    static void describe(engine::TypeBuilder<LoseViewRvHandler>& t);

private:
    engine::Handle<Kernel::Advertising::HyperRewarded> _rewarded;
};

} // namespace Views::GameEnd
