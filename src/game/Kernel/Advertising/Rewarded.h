#pragma once

#include <cstdint>

#include "engine/core/base/Event.h"
#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"
#include "game/Kernel/Advertising/AdProviderBase.h"

namespace Kernel::Advertising {

// The ad coordinator of the boot scene. It passes every request to its provider, forwards the
// provider's notifications as its own two events and keeps interstitials at least
// InterstitialPeriodSec apart. Whoever waits for one of its events subscribes before asking, because
// the built-in provider answers inside the request.
class Rewarded : public engine::Component {
    ENGINE_TYPE(Rewarded, engine::Component)

public:
    // Use DebugProvider instead of Provider.
    bool Debug = false;
    // A rewarded video ended; true when the reward was earned.
    engine::Event<bool> RewardedShownEvent;
    // Raised once for every interstitial request: when the ad is over, or at once when none is shown.
    engine::Event<> InterstitialShownEvent;
    // Seconds between interstitials, and after creation before the first one.
    int32_t InterstitialPeriodSec = 45;
    engine::Handle<AdProviderBase> Provider;
    engine::Handle<AdProviderBase> DebugProvider;

    void OnCreate() override;
    void OnDestroy() override;

    void ShowRewarded();
    void ShowInterstitial();
    void ShowBanner();
    virtual bool IsRewardedAvailable() const;
    virtual bool IsInterstitialAvailable() const;

    // Earliest moment an interstitial may be shown, in local wall-clock ticks.
    int64_t NextInterstitialIn() const { return nextInterstitialIn; }

private:
    int64_t nextInterstitialIn = 0;
    // The provider whose events are forwarded, so they can be let go if this coordinator dies first.
    engine::Handle<AdProviderBase> forwardedProvider;

    void RestartInterstitialInterval();
    void ProviderRewardedVideoAdShownEvent(bool shown);
    void ProviderInterstitialAdShownEvent();

    static void describe(engine::TypeBuilder<Rewarded>& t);
};

} // namespace Kernel::Advertising
