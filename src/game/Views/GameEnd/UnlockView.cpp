/*
 * Offers one item per show and leads on to the next level. OnShow picks the item and keeps it in
 * current, which the claim click and the video's result then rely on. Claiming subscribes to the
 * shared video event and asks for a video; the result handler unsubscribes, purchases the item if
 * the video was watched, and moves on.
 */
#include "game/Views/GameEnd/UnlockView.h"

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/HyperCore.h"

namespace Views::GameEnd {

ENGINE_DEFINE_TYPE(UnlockView)

void UnlockView::describe(engine::TypeBuilder<UnlockView>& t) {
    using engine::FieldFlag::Private;
    using engine::FieldFlag::ReadOnly;
    t.field("ShopController", &UnlockView::ShopController);
    t.field("UnlockImage", &UnlockView::UnlockImage);
    t.field("current", &UnlockView::current, Private | ReadOnly);
    t.field("rewarded", &UnlockView::rewarded, Private | ReadOnly);
    t.field("hyperRewarded", &UnlockView::hyperRewarded, Private | ReadOnly);
    t.operation("onClaim_Clicked", &UnlockView::onClaim_Clicked);
    t.operation("onBtnNo_Clicked", &UnlockView::onBtnNo_Clicked);
    t.operation("InstanceOnRewardedShownEvent", &UnlockView::InstanceOnRewardedShownEvent, {"shown"});
}

void UnlockView::OnStart() {
    rewarded = runtime().find<Kernel::Advertising::Rewarded>();
    hyperRewarded = runtime().find<Kernel::Advertising::HyperRewarded>();
    HyperView::OnStart();
}

void UnlockView::OnDestroy() {
    HyperView::OnDestroy();
    // Needed when the view goes away between the claim click and the video's result; otherwise the
    // event would keep a handler on a destroyed view.
    if (rewarded) {
        rewarded->RewardedShownEvent.unsubscribe(this, &UnlockView::InstanceOnRewardedShownEvent);
    }
}

bool UnlockView::ShowsIn(Models::GameState state) const {
    return state == Models::GameState::ItemUnlocked;
}

void UnlockView::OnShow() {
    // Replaced on every show, so an item from an earlier show cannot be claimed later. It is null
    // when there is no shop controller or the controller has nothing to offer.
    current = ShopController ? ShopController->GetLastUnlockedItemToShow() : nullptr;
    // Without an item to offer no stale picture is left on the screen.
    if (UnlockImage) {
        UnlockImage->setEnabled(current != nullptr);
    }
    // Past this check ShopController is known to be set, because a non-null current can only have
    // come from it.
    if (!current) {
        return;
    }
    // Offered once: the mark is saved before the player decides.
    ShopController->SuggestUnlock(current);
    if (UnlockImage) {
        UnlockImage->setSprite(current->UnlockFull);
    }
}

void UnlockView::onClaim_Clicked() {
    // This check comes before Click because onBtnNo_Clicked gives the click feedback itself; the
    // other order would give it twice.
    if (!current) {
        // Nothing to claim: no video for nothing, the screen goes on as after no-thanks.
        engine::Log::warning("Views: UnlockView has no item to claim; going on to the next level");
        onBtnNo_Clicked();
        return;
    }
    Kernel::HyperCore::Click(true, engine::HapticPattern::Success);
    if (rewarded) {
        rewarded->RewardedShownEvent.subscribe(this, &UnlockView::InstanceOnRewardedShownEvent, true);
    }
    if (hyperRewarded) {
        hyperRewarded->ShowRewarded("Unlock");
    }
}

void UnlockView::InstanceOnRewardedShownEvent(bool shown) {
    // Removed before acting on the result, so a later video requested by another screen cannot
    // purchase this item or skip a level.
    if (rewarded) {
        rewarded->RewardedShownEvent.unsubscribe(this, &UnlockView::InstanceOnRewardedShownEvent);
    }
    if (shown && current && ShopController) {
        ShopController->PurchaseItem(current);
    }
    // No interstitial right after a video.
    if (GameController) {
        GameController->NextLevel(false);
    }
}

void UnlockView::onBtnNo_Clicked() {
    Kernel::HyperCore::Click(true, engine::HapticPattern::Success);
    if (GameController) {
        GameController->NextLevel(true);
    }
}

} // namespace Views::GameEnd
