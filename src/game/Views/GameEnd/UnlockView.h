#pragma once

#include "engine/core/objects/Handle.h"
#include "engine/ui/UiImage.h"
#include "game/Controllers/ShopController.h"
#include "game/Kernel/Advertising/HyperRewarded.h"
#include "game/Kernel/Advertising/Rewarded.h"
#include "game/Models/ItemModel.h"
#include "game/Views/HyperView.h"

namespace Views::GameEnd {

// The unlock screen, visible in ItemUnlocked: it offers the first unlocked item never offered and not
// owned, once, against the "Unlock" video. Either way the next level follows.
class UnlockView : public HyperView {
    ENGINE_TYPE(UnlockView, Views::HyperView)

public:
    engine::Handle<Controllers::ShopController> ShopController;
    engine::Handle<engine::UiImage> UnlockImage;

    // Finds the ad coordinator and its wrapper, and subscribes to the state.
    void OnStart() override;
    void OnDestroy() override;

    // Claim: asks for the "Unlock" video, its result handler subscribed first.
    void onClaim_Clicked();
    // No thanks: on to the next level, with an interstitial when enabled.
    void onBtnNo_Clicked();
    // The video's result: the item is owned when watched; the next level follows in any case.
    void InstanceOnRewardedShownEvent(bool shown);

    // The item the current show offers, or null.
    Models::ItemModel* Current() const { return current; }

    static void describe(engine::TypeBuilder<UnlockView>& t);

protected:
    bool ShowsIn(Models::GameState state) const override;
    void OnShow() override;

private:
    Models::ItemModel* current = nullptr;
    engine::Handle<Kernel::Advertising::Rewarded> rewarded;
    engine::Handle<Kernel::Advertising::HyperRewarded> hyperRewarded;
};

} // namespace Views::GameEnd
