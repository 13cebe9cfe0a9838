/*
 * Registers the simulated ad network's settings for reflection, each under the same name as its
 * member. The name is a separate string, so renaming a member leaves the reflected name unchanged
 * until both are edited.
 */
#include "engine/services/AdNetworkSettings.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace engine {

ENGINE_DEFINE_TYPE(AdNetworkSettings)

void AdNetworkSettings::describe(TypeBuilder<AdNetworkSettings>& t) {
    t.field("rewardedFill", &AdNetworkSettings::rewardedFill);
    t.field("interstitialFill", &AdNetworkSettings::interstitialFill);
    t.field("videoSeconds", &AdNetworkSettings::videoSeconds);
    t.field("closeVideoEarly", &AdNetworkSettings::closeVideoEarly);
    t.field("closeVideoAfterSeconds", &AdNetworkSettings::closeVideoAfterSeconds);
    t.field("interstitialSeconds", &AdNetworkSettings::interstitialSeconds);
    t.field("showFailsAfterReady", &AdNetworkSettings::showFailsAfterReady);
}

} // namespace engine
