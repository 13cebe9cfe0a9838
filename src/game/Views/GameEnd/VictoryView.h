#pragma once

#include "engine/core/objects/Handle.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/Controllers/GameController.h"
#include "game/Controllers/ShopController.h"
#include "game/Kernel/Advertising/HyperRewarded.h"
#include "game/Kernel/Advertising/Rewarded.h"
#include "game/Models/GlobalsModel.h"
#include "game/Views/HyperView.h"

namespace Views::GameEnd {

// The victory screen, visible in LevelCompleted. On every show it fills in the level line, the multiplier
// caption and the coins the victory credited, then advances the unlock progress of the current
// unlockable item and animates it. Next, no-thanks and the multiplier video's result all lead on, to the
// unlock screen when this show completed an item, otherwise to the next level.
class VictoryView : public HyperView {
    ENGINE_TYPE(VictoryView, Views::HyperView)

public:
    // Found before the first frame.
    engine::Handle<Controllers::ShopController> ShopController;
    // The global tuning; WinMul is the multiplier the video offers.
    Models::GlobalsModel* Globals = nullptr;
    engine::Handle<engine::UiText> LevelText;
    engine::Handle<engine::UiText> MulText;
    engine::Handle<engine::UiText> LevelMoneyText;
    // The block showing the current unlockable item's progress.
    engine::Handle<engine::SceneObject> UnlockContainer;
    // Shown when the item becomes unlocked.
    engine::Handle<engine::SceneObject> UnlockFx;
    engine::Handle<engine::UiText> UnlockText;
    engine::Handle<engine::UiImage> EmptyImage;
    // Its fill amount is the progress.
    engine::Handle<engine::UiImage> UnlockImage;

    // Finds its collaborators and subscribes to the state.
    void OnStart() override;
    void OnDestroy() override;

    // Multiplier: asks for the "ExtraCoins" video, its result handler subscribed first.
    void onBtnExtraMul_Clicked();
    // No thanks: the same as next.
    void onBtnNo_Clicked();
    void onBtnNext_Clicked();
    // The video's result: extra coins when watched, and on in any case, without an interstitial.
    void InstanceOnRewardedShownEvent(bool shown);

    // Whether the current show completed an item's unlock progress.
    bool ItemUnlockedThisShow() const { return itemUnlocked; }

    static void describe(engine::TypeBuilder<VictoryView>& t);

protected:
    bool ShowsIn(Models::GameState state) const override;
    void OnShow() override;

private:
    void ShowUnlockProgress();
    void AnimateUnlockProgress(float from, float to);
    void GoOn(bool showInterstitial);

    bool itemUnlocked = false;
    engine::Handle<Kernel::Advertising::Rewarded> rewarded;
    engine::Handle<Kernel::Advertising::HyperRewarded> hyperRewarded;
    engine::Handle<Controllers::GameController> gameController;
};

} // namespace Views::GameEnd
