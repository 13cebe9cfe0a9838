#pragma once

#include <string>

#include "game/Kernel/Advertising/AdProviderBase.h"

namespace engine {
class AdNetwork;
struct AdReward;
} // namespace engine

// The provider over the advertising network. Requests go to the runtime's one network without a
// placement; the network's notifications come back on later frames and become the provider's events.
// Banners are not offered.
class AmbrinProvider : public Kernel::Advertising::AdProviderBase {
    ENGINE_TYPE(AmbrinProvider, Kernel::Advertising::AdProviderBase)

public:
    void Init() override;
    void ShowRewarded() override;
    void ShowInterstitial() override;
    bool IsRewardedAvailable() const override;
    bool IsInterstitialAvailable() const override;

private:
    engine::AdNetwork& Network() const;

    void Events_onRewardedVideoAdRewardedEvent(const engine::AdReward& reward);
    void EventsOnonRewardedVideoAdClosedEvent(const std::string& placement);
    // Bound to the interstitial's close, not to its start: the game goes on once the player dismissed it.
    void EventsOnonInterstitialAdShowSucceededEvent();
};
