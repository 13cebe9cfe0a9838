#pragma once

#include "engine/core/objects/DataAsset.h"

namespace engine {

// How the simulated ad network behaves (assets/data/AdNetworkSettings.json). It is read at every
// request, so a scripted run can change it between requests. Durations are real seconds.
class AdNetworkSettings : public DataAsset {
    ENGINE_TYPE(AdNetworkSettings, DataAsset)

public:
    static constexpr const char* assetName = "AdNetworkSettings";

    // Whether a rewarded video / an interstitial is ready to show.
    bool rewardedFill = true;
    bool interstitialFill = true;
    // Length of a rewarded video.
    float videoSeconds = 3.0f;
    // The player closes the video after `closeVideoAfterSeconds`; closing before the end earns nothing.
    bool closeVideoEarly = false;
    float closeVideoAfterSeconds = 1.0f;
    // Time until the player dismisses an interstitial.
    float interstitialSeconds = 2.0f;
    // Shows fail although the network said it was ready (the failure is reported as a closed ad).
    bool showFailsAfterReady = false;

    static void describe(TypeBuilder<AdNetworkSettings>& t);
};

} // namespace engine
