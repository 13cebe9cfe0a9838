/*
 * Drives the screen shown after a failed level. Restart and no-thanks go straight to the game
 * controller, while revive takes two steps: the click subscribes to RewardedShownEvent and
 * requests a video, and the event's handler later calls Revive if the video was watched. The
 * subscription exists only between the click and the result, or until the view is destroyed.
 */
#include "game/Views/GameEnd/LoseView.h"

#include "engine/core/loop/Runtime.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/HyperCore.h"

namespace Views::GameEnd {

ENGINE_DEFINE_TYPE(LoseView)

void LoseView::describe(engine::TypeBuilder<LoseView>& t) {
    using engine::FieldFlag::Private;
    using engine::FieldFlag::ReadOnly;
    t.field("LevelText", &LoseView::LevelText);
    t.field("rewarded", &LoseView::rewarded, Private | ReadOnly);
    t.field("hyperRewarded", &LoseView::hyperRewarded, Private | ReadOnly);
    t.operation("onRevive_Clicked", &LoseView::onRevive_Clicked);
    t.operation("onBtnNo_Clicked", &LoseView::onBtnNo_Clicked);
    t.operation("onBtnRestart_Clicked", &LoseView::onBtnRestart_Clicked);
    t.operation("InstanceOnRewardedShownEvent", &LoseView::InstanceOnRewardedShownEvent, {"shown"});
}

void LoseView::OnStart() {
    rewarded = runtime().find<Kernel::Advertising::Rewarded>();
    hyperRewarded = runtime().find<Kernel::Advertising::HyperRewarded>();
    HyperView::OnStart();
}

void LoseView::OnDestroy() {
    HyperView::OnDestroy();
    // The view may be destroyed while a video is still pending, so the handler is removed here to
    // keep the event from calling a dead object.
    if (rewarded) {
        rewarded->RewardedShownEvent.unsubscribe(this, &LoseView::InstanceOnRewardedShownEvent);
    }
}

bool LoseView::ShowsIn(Models::GameState state) const {
    return state == Models::GameState::LevelFailed;
}

// A defeat does not advance the level: this is the failed level's number.
void LoseView::OnShow() {
    if (GameModel && LevelText) {
        LevelText->setText("LEVEL " + GameModel->DisplayLevel());
    }
}

void LoseView::onBtnRestart_Clicked() {
    Kernel::HyperCore::Vibrate(engine::HapticPattern::Success);
    if (GameController) {
        GameController->RestartLevel(true);
    }
}

void LoseView::onBtnNo_Clicked() {
    onBtnRestart_Clicked();
}

void LoseView::onRevive_Clicked() {
    Kernel::HyperCore::Vibrate(engine::HapticPattern::Success);
    if (rewarded) {
        // Subscribed before the request, so that a result raised from within ShowRewarded itself
        // still reaches the handler.
        rewarded->RewardedShownEvent.subscribe(this, &LoseView::InstanceOnRewardedShownEvent, true);
    }
    if (hyperRewarded) {
        hyperRewarded->ShowRewarded("Revive");
    }
}

// An unwatched video leaves the defeat screen where it is.
void LoseView::InstanceOnRewardedShownEvent(bool shown) {
    // The event carries only a bool, not which video it belongs to, and other screens use it too.
    // Staying subscribed would let a video watched elsewhere revive the player.
    if (rewarded) {
        rewarded->RewardedShownEvent.unsubscribe(this, &LoseView::InstanceOnRewardedShownEvent);
    }
    if (shown && GameController) {
        GameController->Revive();
    }
}

} // namespace Views::GameEnd
