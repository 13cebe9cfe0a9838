#pragma once

#include "engine/core/base/Event.h"
#include "engine/core/objects/Component.h"

namespace Kernel::Advertising {

// The base of every ad provider, and by itself the built-in provider: every rewarded video counts as
// watched to the end and every interstitial as shown, at once, inside the request. With it the game
// and all its rewards can be played without an advertising service.
class AdProviderBase : public engine::Component {
    ENGINE_TYPE(AdProviderBase, engine::Component)

public:
    // A rewarded video ended: true when the reward was earned, false when it was closed.
    engine::Event<bool> RewardedVideoAdShownEvent;
    // An interstitial is over.
    engine::Event<> InterstitialAdShownEvent;

    virtual void Init();
    virtual void HideBanner();
    virtual void ShowBanner();
    virtual void ShowRewarded();
    virtual void ShowInterstitial();
    virtual bool IsRewardedAvailable() const;
    virtual bool IsInterstitialAvailable() const;

protected:
    virtual void OnRewardedShown(bool shown);
    virtual void OnInterstitialShown();

private:
    static void describe(engine::TypeBuilder<AdProviderBase>& t);
};

} // namespace Kernel::Advertising
