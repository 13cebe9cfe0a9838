#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/loop/FrameSystem.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AdNetworkSettings.h"

namespace engine {

class Runtime;

// A stand-in for a real ad network, so the whole game (and every test of it) runs without one. It
// behaves as AdNetworkSettings says at the moment of each request: fill, video and interstitial
// lengths, a player who closes the video early, shows that fail after the network said it was ready.
// An ad runs in real (unscaled) time, since games often pause while one is on screen; its end is
// reported at the input phase of a later frame, like any platform callback.
//
// Every show ends in exactly one closed notification. A show that cannot happen (no fill, a failure
// after the ready check, another ad still on screen) is reported closed on the next frame; for a
// rewarded video that means "closed" without "reward earned". A video watched to the end reports
// "reward earned", then "closed", in the same frame.
class AdNetworkSimulator final : public AdNetwork, public FrameSystem {
public:
    explicit AdNetworkSimulator(Runtime& runtime);
    ~AdNetworkSimulator() override;

    static AdNetworkSimulator& of(Runtime& runtime);

    // The placement reported when a request names none.
    static constexpr const char* defaultPlacement = "DefaultPlacement";
    // The record of every earned reward.
    static constexpr const char* rewardName = "Reward";
    static constexpr int32_t rewardAmount = 1;

    void showRewardedVideo(std::string_view placement) override;
    void showInterstitial(std::string_view placement) override;
    bool isRewardedVideoReady(std::string_view placement) const override;
    bool isInterstitialReady(std::string_view placement) const override;

    // Whether an ad is on screen now (its end not reported yet).
    bool showing() const;
    // Shows whose closed notification is still to come, failed ones included.
    size_t pendingCount() const { return pending_.size(); }

    // The settings in force: the loaded asset, or defaults when there is none.
    const AdNetworkSettings& settings() const;

    FramePhases phases() const override { return {FramePhase::Input}; }
    void onPhase(FramePhase phase) override;

private:
    struct Show {
        bool rewarded = false;
        bool earnsReward = false;
        bool onScreen = false; // false for a failed show, which only waits to report its close
        std::string placement;
        int64_t requestFrame = 0;
        double endsAt = 0.0; // unscaled seconds
    };

    void loadSettings();
    // Why a show cannot happen now, or null when it can.
    const char* failureOf(bool fill) const;
    void schedule(Show show, double seconds);
    void report(const Show& show);

    Runtime& runtime_;
    std::unique_ptr<AdNetworkSettings> defaults_;
    std::vector<Show> pending_;
};

} // namespace engine
