#pragma once

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "game/Kernel/Advertising/HyperRewarded.h"

namespace Views::GameEnd {

// Chooses, once before its first frame, which buttons the victory screen shows: the multiplier video and
// no-thanks when the wrapper's UseWinMultiplier is on, the plain next button otherwise.
class VictoryViewRvHandler : public engine::Component {
    ENGINE_TYPE(VictoryViewRvHandler, engine::Component)

public:
    engine::Handle<engine::SceneObject> btnGetMul;
    engine::Handle<engine::SceneObject> btnNoThanks;
    engine::Handle<engine::SceneObject> btnNext;

    // Finds the ad wrapper.
    void OnCreate() override;
    void OnStart() override;

    static void describe(engine::TypeBuilder<VictoryViewRvHandler>& t);

private:
    engine::Handle<Kernel::Advertising::HyperRewarded> _rewarded;
};

} // namespace Views::GameEnd
