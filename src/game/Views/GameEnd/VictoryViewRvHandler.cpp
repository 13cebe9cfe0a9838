/*
 * Decides between two sets of buttons from a single flag. OnCreate finds the wrapper and OnStart
 * reads it once; the multiplier and no-thanks buttons follow the flag, and the next button gets
 * its opposite. Buttons that are not assigned are skipped.
 */
#include "game/Views/GameEnd/VictoryViewRvHandler.h"

#include "engine/core/loop/Runtime.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Views::GameEnd {

ENGINE_DEFINE_TYPE(VictoryViewRvHandler)

void VictoryViewRvHandler::describe(engine::TypeBuilder<VictoryViewRvHandler>& t) {
    t.field("btnGetMul", &VictoryViewRvHandler::btnGetMul);
    t.field("btnNoThanks", &VictoryViewRvHandler::btnNoThanks);
    t.field("btnNext", &VictoryViewRvHandler::btnNext);
    t.field("_rewarded", &VictoryViewRvHandler::_rewarded,
            engine::FieldFlag::Private | engine::FieldFlag::ReadOnly);
}

void VictoryViewRvHandler::OnCreate() {
    _rewarded = runtime().find<Kernel::Advertising::HyperRewarded>();
}

// Chosen once: switching UseWinMultiplier later changes nothing on a screen that has started.
void VictoryViewRvHandler::OnStart() {
    // Without a wrapper the flag is false, which leaves the next button active so the player can
    // still go on.
    const bool video = _rewarded && _rewarded->UseWinMultiplier;
    if (btnGetMul) {
        btnGetMul->setActive(video);
    }
    if (btnNoThanks) {
        btnNoThanks->setActive(video);
    }
    if (btnNext) {
        btnNext->setActive(!video);
    }
}

} // namespace Views::GameEnd
