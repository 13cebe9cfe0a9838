#pragma once

#include <cstdint>
#include <string>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace Models {
class GameModel;
}
namespace Kernel::Analysis {
class Analytics;
}

namespace Kernel::Advertising {

class Rewarded;

// The game's way to ask for advertisements: it remembers the placement and level of the last rewarded
// request, reports rewarded videos and interstitial requests to analytics and holds the two switches
// that decide whether the end-of-level screens offer videos at all.
class HyperRewarded : public engine::Component {
    ENGINE_TYPE(HyperRewarded, engine::Component)

public:
    // The victory screen offers the coin-multiplier video.
    bool UseWinMultiplier = false;
    // The defeat screen offers the revive video.
    bool UseRevive = false;
    // The game model whose level the reports carry (the game controller's); set on the scene object.
    Models::GameModel* gameModel = nullptr;

    void OnCreate() override;
    void OnDestroy() override;

    // Requests a rewarded video for a placement ("ExtraCoins", "Revive", "Unlock"); without a video
    // available nothing happens and nothing is reported.
    void ShowRewarded(const std::string& reason);
    // Reports the request, then asks the coordinator, which raises its InterstitialShownEvent for every
    // request.
    void ShowInterstitial();

    const std::string& LastReason() const { return lastReason; }
    int32_t LastLevel() const { return lastLevel; }

    static void describe(engine::TypeBuilder<HyperRewarded>& t);

private:
    void InstanceOnRewardedShownEvent(bool shown);

    engine::Handle<Rewarded> rewarded;
    // Empty until a rewarded video has actually been requested.
    std::string lastReason;
    int32_t lastLevel = 0;
    engine::Handle<Analysis::Analytics> analytics;
};

} // namespace Kernel::Advertising
