/*
 * Answers ad requests immediately by raising the result events, with nothing shown on screen. The
 * show methods check availability first and, like the checks and the result hooks, are virtual, so
 * a derived provider can replace each stage. Init and the banner calls do nothing here.
 */
#include "game/Kernel/Advertising/AdProviderBase.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace Kernel::Advertising {

void AdProviderBase::Init() {}

void AdProviderBase::HideBanner() {}

void AdProviderBase::ShowBanner() {}

void AdProviderBase::ShowRewarded() {
    // When the check fails, no event follows, so a caller waiting for a result should ask for
    // availability first.
    if (IsRewardedAvailable()) {
        RewardedVideoAdShownEvent.raise(true);
    }
}

void AdProviderBase::ShowInterstitial() {
    if (IsInterstitialAvailable()) {
        OnInterstitialShown();
    }
}

bool AdProviderBase::IsRewardedAvailable() const {
    return true;
}

bool AdProviderBase::IsInterstitialAvailable() const {
    return true;
}

// Lets a derived provider report the outcome of its own video through the base's event.
void AdProviderBase::OnRewardedShown(bool shown) {
    RewardedVideoAdShownEvent.raise(shown);
}

void AdProviderBase::OnInterstitialShown() {
    InterstitialAdShownEvent.raise();
}

ENGINE_DEFINE_TYPE(AdProviderBase)

void AdProviderBase::describe(engine::TypeBuilder<AdProviderBase>& t) {
    t.operation("Init", &AdProviderBase::Init);
    t.operation("HideBanner", &AdProviderBase::HideBanner);
    t.operation("ShowBanner", &AdProviderBase::ShowBanner);
    t.operation("ShowRewarded", &AdProviderBase::ShowRewarded);
    t.operation("ShowInterstitial", &AdProviderBase::ShowInterstitial);
    t.property<bool>("IsRewardedAvailable", &AdProviderBase::IsRewardedAvailable, nullptr);
    t.property<bool>("IsInterstitialAvailable", &AdProviderBase::IsInterstitialAvailable, nullptr);
}

} // namespace Kernel::Advertising
