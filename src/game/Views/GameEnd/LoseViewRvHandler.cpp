/*
 * Turns one setting into the visibility of three buttons. The wrapper is looked up in OnCreate and
 * read in OnStart; revive and no-thanks follow the setting and restart gets its opposite. A button
 * that is not assigned is skipped.
 */
#include "game/Views/GameEnd/LoseViewRvHandler.h"

#include "engine/core/loop/Runtime.h"
#include "engine/core/reflection/TypeBuilder.h"

namespace Views::GameEnd {

ENGINE_DEFINE_TYPE(LoseViewRvHandler)

void LoseViewRvHandler::describe(engine::TypeBuilder<LoseViewRvHandler>& t) {
    t.field("btnRevive", &LoseViewRvHandler::btnRevive);
    t.field("btnNoThanks", &LoseViewRvHandler::btnNoThanks);
    t.field("btnRestart", &LoseViewRvHandler::btnRestart);
    t.field("_rewarded", &LoseViewRvHandler::_rewarded,
            engine::FieldFlag::Private | engine::FieldFlag::ReadOnly);
}

void LoseViewRvHandler::OnCreate() {
    _rewarded = runtime().find<Kernel::Advertising::HyperRewarded>();
}

// Chosen once: switching UseRevive later changes nothing on a screen that has started.
void LoseViewRvHandler::OnStart() {
    // A missing wrapper counts as the setting being off, so the player still gets the restart
    // button.
    const bool video = _rewarded && _rewarded->UseRevive;
    if (btnRevive) {
        btnRevive->setActive(video);
    }
    if (btnNoThanks) {
        btnNoThanks->setActive(video);
    }
    if (btnRestart) {
        btnRestart->setActive(!video);
    }
}

} // namespace Views::GameEnd
