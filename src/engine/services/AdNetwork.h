#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/base/Event.h"

namespace engine {

class Runtime;

// What a network pays for a rewarded video watched to the end.
struct AdReward {
    std::string placement;
    std::string name;
    int32_t amount = 0;
};

// The advertising service as the game sees it: four requests and three notifications. Requests take a
// placement; an empty one means the network's default placement. Notifications arrive on the main
// thread, on a later frame than the request, never inside it. Every show request ends in a closed
// notification, also when the show fails, so a caller that waits for it always goes on.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // The runtime's ad network. Desktop and headless runs get the simulated one.
    static AdNetwork& of(Runtime& runtime);

    // Shows a rewarded video: later `rewardEarned` when it was watched to the end, then
    // `rewardedVideoClosed` in any case.
    virtual void showRewardedVideo(std::string_view placement) = 0;
    // Shows an interstitial: later `interstitialClosed`.
    virtual void showInterstitial(std::string_view placement) = 0;
    virtual bool isRewardedVideoReady(std::string_view placement) const = 0;
    virtual bool isInterstitialReady(std::string_view placement) const = 0;

    // A network outlives the components that listen to it, and some never unsubscribe: like every event,
    // these skip and drop the handlers of destroyed owners.
    Event<const AdReward&> rewardEarned{"Ads: reward earned"};
    // The placement of the video that was closed.
    Event<const std::string&> rewardedVideoClosed{"Ads: rewarded video closed"};
    Event<> interstitialClosed{"Ads: interstitial closed"};

protected:
    AdNetwork() = default;
};

} // namespace engine
