/*
 * Turns ad requests into calls on one provider, and the provider's notifications into this
 * component's own events. Creation picks the provider, initializes it, subscribes to it and starts
 * the first interstitial interval. From then on an interstitial reaches the provider only when the
 * interval has passed and an ad is ready; otherwise the event is raised at once. Rewarded videos
 * and banners are not held back by the interval.
 */
#include "game/Kernel/Advertising/Rewarded.h"

#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/base/WallClock.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Utils/AssertAttribute.h"

namespace Kernel::Advertising {

void Rewarded::OnCreate() {
    if (Debug) {
        // This overwrites the field itself, so later uses of Provider get the debug one. An unset
        // DebugProvider leaves no provider at all; the normal one is not kept as a fallback.
        Provider = DebugProvider;
        if (!Provider) {
            engine::Log::error("Ads: Rewarded on '" + sceneObject().name() +
                               "' has Debug on but no DebugProvider");
        }
    }
    if (AdProviderBase* provider = Provider.get()) {
        provider->Init();
        provider->RewardedVideoAdShownEvent.subscribe(this, &Rewarded::ProviderRewardedVideoAdShownEvent);
        provider->InterstitialAdShownEvent.subscribe(this, &Rewarded::ProviderInterstitialAdShownEvent);
        // Provider is a public field and may be set to another one later; this copy lets OnDestroy
        // unsubscribe from the one subscribed to here.
        forwardedProvider = Provider;
    } else {
        engine::Log::error("Ads: Rewarded on '" + sceneObject().name() +
                           "' has no provider; no rewarded videos, every interstitial is skipped");
    }
    // Without this nextInterstitialIn would stay 0 and the first interstitial could show right
    // after creation.
    RestartInterstitialInterval();
}

void Rewarded::OnDestroy() {
    // The provider may outlive us (it normally does not); it must not call a dead coordinator.
    if (AdProviderBase* provider = forwardedProvider.get()) {
        provider->RewardedVideoAdShownEvent.unsubscribe(this, &Rewarded::ProviderRewardedVideoAdShownEvent);
        provider->InterstitialAdShownEvent.unsubscribe(this, &Rewarded::ProviderInterstitialAdShownEvent);
    }
}

void Rewarded::ShowRewarded() {
    // Availability is not tested here; HyperRewarded asks IsRewardedAvailable before it calls.
    // Without a provider no RewardedShownEvent follows.
    if (AdProviderBase* provider = Provider.get()) {
        provider->ShowRewarded();
    } else {
        engine::Log::error("Ads: no provider; the rewarded video is not shown");
    }
}

void Rewarded::ShowInterstitial() {
    if (IsInterstitialAvailable()) {
        // The interval runs from the request, not from the end of the ad.
        RestartInterstitialInterval();
        // Provider is used untested because IsInterstitialAvailable returns true only with a
        // provider; an override has to keep that.
        Provider->ShowInterstitial();
        // No raise here: the provider's own event arrives through
        // ProviderInterstitialAdShownEvent, and a second one would release the waiting caller
        // twice.
        return;
    }
    if (!Provider) {
        engine::Log::error("Ads: no provider; the interstitial is skipped");
    }
    // The caller waits for this event: without an ad it goes on at once.
    InterstitialShownEvent.raise();
}

void Rewarded::ShowBanner() {
    if (AdProviderBase* provider = Provider.get()) {
        provider->ShowBanner();
    }
}

bool Rewarded::IsRewardedAvailable() const {
    const AdProviderBase* provider = Provider.get();
    return provider && provider->IsRewardedAvailable();
}

bool Rewarded::IsInterstitialAvailable() const {
    // The exact moment counts as passed: with a period of 45, a request after 44 seconds is
    // refused and one after 45 goes on to ask the provider.
    if (engine::WallClock::localTicks() < nextInterstitialIn) {
        return false;
    }
    const AdProviderBase* provider = Provider.get();
    return provider && provider->IsInterstitialAvailable();
}

void Rewarded::RestartInterstitialInterval() {
    // The period is widened before the multiplication, so the tick count is not computed in 32
    // bits.
    nextInterstitialIn =
        engine::WallClock::localTicks() + int64_t{InterstitialPeriodSec} * engine::WallClock::ticksPerSecond;
}

void Rewarded::ProviderRewardedVideoAdShownEvent(bool shown) {
    RewardedShownEvent.raise(shown);
}

void Rewarded::ProviderInterstitialAdShownEvent() {
    InterstitialShownEvent.raise();
}

ENGINE_DEFINE_TYPE(Rewarded)

void Rewarded::describe(engine::TypeBuilder<Rewarded>& t) {
    t.field("Debug", &Rewarded::Debug)
        .attach(Utils::AssertAttribute(Utils::AssertionConditionType::False)); // stays off in a release
    t.field("InterstitialPeriodSec", &Rewarded::InterstitialPeriodSec);
    t.field("nextInterstitialIn", &Rewarded::nextInterstitialIn, engine::FieldFlag::Private);
    t.field("Provider", &Rewarded::Provider);
    t.field("DebugProvider", &Rewarded::DebugProvider);
    t.field("forwardedProvider", &Rewarded::forwardedProvider, engine::FieldFlag::Private);
    t.operation("ShowRewarded", &Rewarded::ShowRewarded);
    t.operation("ShowInterstitial", &Rewarded::ShowInterstitial);
    t.operation("ShowBanner", &Rewarded::ShowBanner);
    t.property<bool>("IsRewardedAvailable", &Rewarded::IsRewardedAvailable, nullptr);
    t.property<bool>("IsInterstitialAvailable", &Rewarded::IsInterstitialAvailable, nullptr);
}

} // namespace Kernel::Advertising
