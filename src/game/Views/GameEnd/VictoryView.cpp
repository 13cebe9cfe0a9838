/*
 * Runs the screen after a won level. OnShow fills the texts and advances the current item's unlock
 * progress, recording in itemUnlocked whether that completed it. The buttons and the video's
 * result all end in GoOn, which reads that flag to choose between the unlock screen and the next
 * level. The multiplier button first subscribes to the shared video event, and the reward is
 * granted in its handler before GoOn leaves the level.
 */
#include "game/Views/GameEnd/VictoryView.h"

#include <cmath>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "game/Kernel/HyperCore.h"
#include "game/Models/Coins.h"

namespace Views::GameEnd {

namespace {

using engine::FieldFlag::Private;
using engine::FieldFlag::ReadOnly;

std::string percent(int32_t value) {
    return std::to_string(value) + "%";
}

} // namespace

ENGINE_DEFINE_TYPE(VictoryView)

void VictoryView::describe(engine::TypeBuilder<VictoryView>& t) {
    t.field("ShopController", &VictoryView::ShopController, ReadOnly);
    t.field("Globals", &VictoryView::Globals);
    t.field("LevelText", &VictoryView::LevelText);
    t.field("MulText", &VictoryView::MulText);
    t.field("LevelMoneyText", &VictoryView::LevelMoneyText);
    t.field("UnlockContainer", &VictoryView::UnlockContainer);
    t.field("UnlockFx", &VictoryView::UnlockFx);
    t.field("UnlockText", &VictoryView::UnlockText);
    t.field("EmptyImage", &VictoryView::EmptyImage);
    t.field("UnlockImage", &VictoryView::UnlockImage);
    t.field("itemUnlocked", &VictoryView::itemUnlocked, Private | ReadOnly);
    t.field("rewarded", &VictoryView::rewarded, Private | ReadOnly);
    t.field("hyperRewarded", &VictoryView::hyperRewarded, Private | ReadOnly);
    t.field("gameController", &VictoryView::gameController, Private | ReadOnly);
    t.operation("onBtnExtraMul_Clicked", &VictoryView::onBtnExtraMul_Clicked);
    t.operation("onBtnNo_Clicked", &VictoryView::onBtnNo_Clicked);
    t.operation("onBtnNext_Clicked", &VictoryView::onBtnNext_Clicked);
    t.operation("InstanceOnRewardedShownEvent", &VictoryView::InstanceOnRewardedShownEvent, {"shown"});
}

void VictoryView::OnStart() {
    ShopController = runtime().find<Controllers::ShopController>();
    rewarded = runtime().find<Kernel::Advertising::Rewarded>();
    hyperRewarded = runtime().find<Kernel::Advertising::HyperRewarded>();
    gameController = runtime().find<Controllers::GameController>();
    // The base class comes last because it subscribes to the state, which is what leads to OnShow,
    // and OnShow needs ShopController to find the unlockable item.
    HyperView::OnStart();
}

void VictoryView::OnDestroy() {
    HyperView::OnDestroy();
    // Drops a subscription left by a video that had not reported back when the view was destroyed.
    if (rewarded) {
        rewarded->RewardedShownEvent.unsubscribe(this, &VictoryView::InstanceOnRewardedShownEvent);
    }
}

bool VictoryView::ShowsIn(Models::GameState state) const {
    return state == Models::GameState::LevelCompleted;
}

void VictoryView::OnShow() {
    // Reset on each show, since GoOn reads it: a true left from an earlier level would lead to the
    // unlock screen although nothing was completed this time.
    itemUnlocked = false;
    if (UnlockFx) {
        UnlockFx->setActive(false);
    }
    if (GameModel && LevelText) {
        LevelText->setText("LEVEL " + GameModel->DisplayLevel());
    }
    if (MulText) {
        if (Globals) {
            MulText->setText("GET X" + std::to_string(Globals->WinMul));
        } else {
            engine::Log::error("Views: VictoryView on '" + sceneObject().name() +
                               "' has no Globals; the multiplier caption is left as it is");
        }
    }
    if (GameModel && LevelMoneyText) {
        LevelMoneyText->setText(
            std::to_string(Models::Coins::Product(GameModel->LevelMoney, GameModel->LevelMul)));
    }
    ShowUnlockProgress();
}

// Draws the item's old progress first, then advances it and animates from the old value to the new
// one. Each call moves the progress on, so it must run once per victory and not as a mere redraw.
void VictoryView::ShowUnlockProgress() {
    Models::ItemModel* item = ShopController ? ShopController->GetCurrentUnlockableItem() : nullptr;
    if (UnlockContainer) {
        UnlockContainer->setActive(item != nullptr);
    }
    if (!item) {
        return;
    }
    if (UnlockImage) {
        UnlockImage->setSprite(item->UnlockFull);
        // UnlockProgress is a whole percentage and the fill amount a fraction: 45 becomes 0.45.
        UnlockImage->setFillAmount(static_cast<float>(item->UnlockProgress) * 0.01f);
    }
    if (EmptyImage) {
        EmptyImage->setSprite(item->UnlockEmpty);
    }
    if (UnlockText) {
        UnlockText->setText(percent(item->UnlockProgress));
    }
    // Must be read before IncreaseUnlockProgress, which changes the item; afterwards the old value
    // is gone. If the progress goes from 40 to 60, the animation runs from 0.4 to 0.6.
    const float from =
        UnlockImage ? UnlockImage->fillAmount() : static_cast<float>(item->UnlockProgress) * 0.01f;
    ShopController->IncreaseUnlockProgress();
    AnimateUnlockProgress(from, static_cast<float>(item->UnlockProgress) * 0.01f);

    // Asked after the increase, so it tells whether this victory was the one that completed the
    // item.
    const bool unlocked = item->IsUnlocked();
    if (UnlockFx) {
        UnlockFx->setActive(unlocked);
    }
    if (unlocked) {
        if (UnlockContainer) {
            // The shake starts 1.7 seconds in, while the count started above runs from second 1 to
            // second 2, so it sets in just before the bar arrives.
            engine::Tweens::of(runtime())
                .shakeScale(UnlockContainer->transform(), glm::vec3(0.85f), 0.5f, 8, 90.0f, true)
                .setDelay(1.7f);
        }
        itemUnlocked = true;
    }
}

// The progress counts up after a second, so the player first sees where the item stood.
void VictoryView::AnimateUnlockProgress(float from, float to) {
    // The handles are copied into the callback instead of capturing this, so the tween does not
    // depend on the view still existing; both are checked again at every step.
    engine::Handle<engine::UiImage> image = UnlockImage;
    engine::Handle<engine::UiText> text = UnlockText;
    engine::Tweens::of(runtime())
        .value(from, to, 1.0f,
               [image, text](float v) {
                   if (image) {
                       image->setFillAmount(v);
                   }
                   if (text) {
                       // Fractions are rounded up, so a value of 0.425 halfway through shows as
                       // 43%.
                       text->setText(percent(static_cast<int32_t>(std::ceil(v * 100.0f))));
                   }
               })
        .setDelay(1.0f);
}

void VictoryView::onBtnNext_Clicked() {
    Kernel::HyperCore::Click(true, engine::HapticPattern::Success);
    GoOn(true);
}

void VictoryView::onBtnNo_Clicked() {
    onBtnNext_Clicked();
}

void VictoryView::onBtnExtraMul_Clicked() {
    Kernel::HyperCore::Click(true, engine::HapticPattern::Success);
    if (rewarded) {
        // One subscription per request in flight: a second click asks again but is acted on once.
        rewarded->RewardedShownEvent.subscribe(this, &VictoryView::InstanceOnRewardedShownEvent, true);
    }
    if (hyperRewarded) {
        hyperRewarded->ShowRewarded("ExtraCoins");
    }
}

void VictoryView::InstanceOnRewardedShownEvent(bool shown) {
    // Unsubscribed first, because the event is shared: a video watched on another screen must not
    // grant this level's extra coins again.
    if (rewarded) {
        rewarded->RewardedShownEvent.unsubscribe(this, &VictoryView::InstanceOnRewardedShownEvent);
    }
    // The reward has to come before GoOn, which moves the game out of the completed level.
    if (shown && gameController) {
        gameController->EndLevelReward();
    }
    // No interstitial right after a video.
    GoOn(false);
}

void VictoryView::GoOn(bool showInterstitial) {
    if (!gameController) {
        engine::Log::error("Views: VictoryView on '" + sceneObject().name() + "' found no game controller");
        return;
    }
    // A completed item takes precedence, and showInterstitial then has no effect: ItemUnlocked
    // takes no such choice, and the unlock screen decides about it when the player leaves there.
    if (itemUnlocked) {
        gameController->ItemUnlocked();
    } else {
        gameController->NextLevel(showInterstitial);
    }
}

} // namespace Views::GameEnd
