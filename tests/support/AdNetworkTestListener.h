/*
 * Turns an ad network's three notifications into lines of text in one list, which stays empty
 * until listenTo has connected the component to a network.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/services/AdNetwork.h"

namespace servicestest {

// Writes down every ad network notification it hears, as "reward <placement>", "closed <placement>"
// and "interstitial closed".
class AdNetworkTestListener : public engine::Component {
    ENGINE_TYPE_INLINE(AdNetworkTestListener, engine::Component)

public:
    // Entries stay in arrival order and no method here clears them, so a reward and the closing
    // after it can be checked as a sequence.
    std::vector<std::string> heard;

    void listenTo(engine::AdNetwork& network) {
        network.rewardEarned.subscribe(this, &AdNetworkTestListener::RewardEarned);
        network.rewardedVideoClosed.subscribe(this, &AdNetworkTestListener::VideoClosed);
        network.interstitialClosed.subscribe(this, &AdNetworkTestListener::InterstitialClosed);
    }

    // Only the placement is kept from the reward, so placement "Bonus" adds "reward Bonus".
    void RewardEarned(const engine::AdReward& reward) { heard.push_back("reward " + reward.placement); }
    void VideoClosed(const std::string& placement) { heard.push_back("closed " + placement); }
    void InterstitialClosed() { heard.push_back("interstitial closed"); }
};

} // namespace servicestest
