#include "game/Kernel/Advertising/AmbrinProvider.h"

#include <string_view>

#include "engine/core/reflection/TypeBuilder.h"
#include "engine/services/AdNetwork.h"

namespace {

// No placement is ever named; the network uses its default one.
constexpr std::string_view noPlacement{};

} // namespace

ENGINE_DEFINE_TYPE(AmbrinProvider)

engine::AdNetwork& AmbrinProvider::Network() const {
    return engine::AdNetwork::of(runtime());
}

void AmbrinProvider::Init() {
    // Never unsubscribed: the network drops a handler itself once this provider is destroyed. Unique,
    // so a second Init does not double every notification.
    engine::AdNetwork& network = Network();
    network.rewardEarned.subscribe(this, &AmbrinProvider::Events_onRewardedVideoAdRewardedEvent, true);
    network.rewardedVideoClosed.subscribe(this, &AmbrinProvider::EventsOnonRewardedVideoAdClosedEvent, true);
    network.interstitialClosed.subscribe(this, &AmbrinProvider::EventsOnonInterstitialAdShowSucceededEvent,
                                         true);
}

void AmbrinProvider::ShowRewarded() {
    Network().showRewardedVideo(noPlacement);
}

void AmbrinProvider::ShowInterstitial() {
    Network().showInterstitial(noPlacement);
}

bool AmbrinProvider::IsRewardedAvailable() const {
    return Network().isRewardedVideoReady(noPlacement);
}

bool AmbrinProvider::IsInterstitialAvailable() const {
    return Network().isInterstitialReady(noPlacement);
}

void AmbrinProvider::Events_onRewardedVideoAdRewardedEvent(const engine::AdReward&) {
    OnRewardedShown(true);
}

void AmbrinProvider::EventsOnonRewardedVideoAdClosedEvent(const std::string&) {
    OnRewardedShown(false);
}

void AmbrinProvider::EventsOnonInterstitialAdShowSucceededEvent() {
    OnInterstitialShown();
}
