/*
 * Stands between the game's screens and the ad coordinator. A rewarded request is noted with its
 * reason and level, passed on, and reported to analytics only once the coordinator's event comes
 * back true. An interstitial is reported at the request instead, whatever the coordinator then
 * does with it. Both handles are looked up once on creation and tested at each later use, so a
 * missing coordinator or facade costs ads or reports but stops nothing else.
 */
#include "game/Kernel/Advertising/HyperRewarded.h"

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/Advertising/Rewarded.h"
#include "game/Kernel/Analysis/Analytics.h"
#include "game/Models/GameModel.h"

namespace Kernel::Advertising {

void HyperRewarded::OnCreate() {
    rewarded = runtime().find<Rewarded>();
    analytics = runtime().find<Analysis::Analytics>();
    if (!gameModel) {
        engine::Log::error("Ads: no gameModel set on HyperRewarded of '" + sceneObject().name() +
                           "'; levels are reported as 0");
    }
    if (!analytics) {
        engine::Log::warning("Ads: HyperRewarded found no analytics facade; ads are not reported");
    }
    if (!rewarded) {
        engine::Log::error("Ads: HyperRewarded found no ad coordinator; no ad can be requested");
        return;
    }
    // Subscribed on creation, so this handler runs before any screen's per-request handler.
    rewarded->RewardedShownEvent.subscribe(this, &HyperRewarded::InstanceOnRewardedShownEvent);
}

void HyperRewarded::OnDestroy() {
    if (rewarded) {
        rewarded->RewardedShownEvent.unsubscribe(this, &HyperRewarded::InstanceOnRewardedShownEvent);
    }
}

void HyperRewarded::ShowRewarded(const std::string& reason) {
    // Returning here leaves lastReason and lastLevel as they were, so they change only for a
    // request that is passed on.
    if (!rewarded || !rewarded->IsRewardedAvailable()) {
        return;
    }
    // Stored before the request: the built-in provider answers inside it.
    lastReason = reason;
    // The level is taken now, so a level change while the video plays does not alter the report.
    lastLevel = gameModel ? gameModel->Level : 0;
    rewarded->ShowRewarded();
}

void HyperRewarded::ShowInterstitial() {
    if (analytics) {
        analytics->InterstitialShowSucceeded(gameModel ? gameModel->Level : 0);
    }
    if (rewarded) {
        rewarded->ShowInterstitial();
    }
}

// The event carries only a flag, so the reason and level come from the fields that the last
// ShowRewarded stored.
void HyperRewarded::InstanceOnRewardedShownEvent(bool shown) {
    if (shown && analytics) {
        analytics->RewardedTriggered(lastReason, lastLevel);
    }
}

ENGINE_DEFINE_TYPE(HyperRewarded)

void HyperRewarded::describe(engine::TypeBuilder<HyperRewarded>& t) {
    t.field("UseWinMultiplier", &HyperRewarded::UseWinMultiplier);
    t.field("UseRevive", &HyperRewarded::UseRevive);
    t.field("gameModel", &HyperRewarded::gameModel);
    // Unlike gameModel, which is set from outside, these four are filled at run time by OnCreate
    // and ShowRewarded.
    t.field("rewarded", &HyperRewarded::rewarded, engine::FieldFlag::Private | engine::FieldFlag::ReadOnly);
    t.field("lastReason", &HyperRewarded::lastReason,
            engine::FieldFlag::Private | engine::FieldFlag::ReadOnly);
    t.field("lastLevel", &HyperRewarded::lastLevel, engine::FieldFlag::Private | engine::FieldFlag::ReadOnly);
    t.field("analytics", &HyperRewarded::analytics, engine::FieldFlag::Private | engine::FieldFlag::ReadOnly);
    t.operation("ShowRewarded", &HyperRewarded::ShowRewarded, {"reason"});
    t.operation("ShowInterstitial", &HyperRewarded::ShowInterstitial);
}

} // namespace Kernel::Advertising
