#pragma once

#include "engine/core/objects/Handle.h"
#include "engine/ui/UiText.h"
#include "game/Kernel/Advertising/HyperRewarded.h"
#include "game/Kernel/Advertising/Rewarded.h"
#include "game/Views/HyperView.h"

namespace Views::GameEnd {

// The defeat screen, visible in LevelFailed: restart the failed level, or watch the "Revive" video to be
// moved on to the next one. An unwatched video leaves the screen as it is.
class LoseView : public HyperView {
    ENGINE_TYPE(LoseView, Views::HyperView)

public:
    engine::Handle<engine::UiText> LevelText;

    // Finds the ad coordinator and its wrapper, and subscribes to the state.
    void OnStart() override;
    void OnDestroy() override;

    // Revive: asks for the "Revive" video, its result handler subscribed first.
    void onRevive_Clicked();
    // No thanks: the same as restart.
    void onBtnNo_Clicked();
    void onBtnRestart_Clicked();
    void InstanceOnRewardedShownEvent(bool shown);

    static void describe(engine::TypeBuilder<LoseView>& t);

protected:
    bool ShowsIn(Models::GameState state) const override;
    void OnShow() override;

private:
    engine::Handle<Kernel::Advertising::Rewarded> rewarded;
    engine::Handle<Kernel::Advertising::HyperRewarded> hyperRewarded;
};

} // namespace Views::GameEnd
