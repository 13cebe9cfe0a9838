/*
 * Drives the ad provider and the Rewarded coordinator against the simulated ad network and checks
 * which coordinator events come out, and on which frame. The fixture wires both components on one
 * object and records the coordinator's events as strings in `heard`; a test changes the shared
 * settings, makes a request, steps whole frames and drains the record with take(). Later tests
 * cover repeated initialisation and a provider destroyed while its ad is still running.
 */
#include "game/Kernel/Advertising/AmbrinProvider.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/base/WallClock.h"
#include "engine/core/data/Assets.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/services/AdNetworkSettings.h"
#include "engine/services/AdNetworkSimulator.h"
#include "game/Kernel/Advertising/Rewarded.h"
#include "support/GameRuntime.h"

namespace {

using engine::AdNetworkSettings;
using engine::AdNetworkSimulator;
using engine::WallClock;
using Kernel::Advertising::Rewarded;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Frames of 1/8 s keep time exact in binary, so an ad's end lands on a frame exactly.
constexpr double kAdFrame = 0.125;

class AmbrinProviderOverSimulatedNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        // The manual clock is global state, so TearDown has to put the system clock back for tests
        // that follow.
        WallClock::useManual(WallClock::unixEpochTicks);
        settings = rt.assets().add<AdNetworkSettings>(AdNetworkSettings::assetName);
        engine::SceneObject* o = rt.createObject("Ads");
        // Kept inactive until the provider and the period are set, so activation finds the
        // coordinator fully wired.
        o->setActive(false);
        provider = o->addComponent<AmbrinProvider>();
        rewarded = o->addComponent<Rewarded>();
        rewarded->Provider = provider;
        rewarded->InterstitialPeriodSec = 0;
        o->setActive(true);
        listening.push_back(rewarded->RewardedShownEvent.connect(
            [this](bool shown) { heard.push_back(shown ? "rewarded true" : "rewarded false"); }));
        listening.push_back(
            rewarded->InterstitialShownEvent.connect([this] { heard.push_back("interstitial"); }));
    }
    void TearDown() override { WallClock::useSystem(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt.step(kAdFrame);
        }
    }
    // The cast truncates, so pass multiples of 1/8 s: 3.0 gives exactly 24 frames.
    static int framesFor(double seconds) { return static_cast<int>(seconds / kAdFrame); }
    // Returns the events since the last call and empties the record, so each check sees only its
    // own stretch of time.
    std::vector<std::string> take() { return std::exchange(heard, {}); }

    engine::LogCapture log;
    testing_support::GameRuntime rt;
    AdNetworkSettings* settings = nullptr;
    AmbrinProvider* provider = nullptr;
    Rewarded* rewarded = nullptr;
    std::vector<engine::Connection> listening;
    std::vector<std::string> heard;
};

TEST_F(AmbrinProviderOverSimulatedNetwork, NetworkNotificationsBecomeTheCoordinatorsEventsOnLaterFrames) {
    // A watched video yields two events, true for the reward and then false; the other video
    // endings yield the false alone.
    struct Case {
        const char* what;
        std::function<void(AdNetworkSettings&)> change;
        bool rewardedVideo;            // the request: a rewarded video or an interstitial
        bool available;                // the coordinator's availability before it
        double endsAfter;              // seconds until the events; 0: inside the request
        std::vector<std::string> then; // the coordinator's events then
    };
    const std::vector<Case> cases = {
        {"video watched", [](AdNetworkSettings&) {}, true, true, 3.0, {"rewarded true", "rewarded false"}},
        {"video closed early",
         [](AdNetworkSettings& s) {
             s.closeVideoEarly = true;
             s.closeVideoAfterSeconds = 1.0f;
         },
         true,
         true,
         1.0,
         {"rewarded false"}},
        {"video fails after ready",
         [](AdNetworkSettings& s) { s.showFailsAfterReady = true; },
         true,
         true,
         kAdFrame,
         {"rewarded false"}},
        // The wrapper does not ask without a video; asked anyway, the video still ends without reward.
        {"no video",
         [](AdNetworkSettings& s) { s.rewardedFill = false; },
         true,
         false,
         kAdFrame,
         {"rewarded false"}},
        {"interstitial", [](AdNetworkSettings&) {}, false, true, 2.0, {"interstitial"}},
        {"interstitial fails after ready",
         [](AdNetworkSettings& s) { s.showFailsAfterReady = true; },
         false,
         true,
         kAdFrame,
         {"interstitial"}},
        {"no interstitial",
         [](AdNetworkSettings& s) { s.interstitialFill = false; },
         false,
         false,
         0.0,
         {"interstitial"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AdNetworkSettings fresh;
        // Copies every reflected field back from a default object, since the cases share one
        // settings asset and a change would otherwise leak into the next case.
        for (const engine::FieldInfo* f : AdNetworkSettings::staticType().allFields()) {
            f->set(*settings, f->get(fresh));
        }
        c.change(*settings);
        if (c.rewardedVideo) {
            EXPECT_EQ(rewarded->IsRewardedAvailable(), c.available);
            rewarded->ShowRewarded();
        } else {
            EXPECT_EQ(rewarded->IsInterstitialAvailable(), c.available);
            rewarded->ShowInterstitial();
        }
        // Without an interstitial to show, the event comes before ShowInterstitial() returns, so
        // it is checked with no frame stepped.
        if (c.endsAfter == 0.0) {
            EXPECT_EQ(take(), c.then);
        } else {
            EXPECT_THAT(take(), IsEmpty()) << "not inside the request";
            // Stops one frame short of the end: a 3 s video gets 23 silent frames and must report
            // on the 24th. For an end after kAdFrame this steps zero frames.
            frames(framesFor(c.endsAfter) - 1);
            EXPECT_THAT(take(), IsEmpty()) << "not before the ad ends";
            frames(1);
            EXPECT_EQ(take(), c.then);
        }
        // Four seconds outlast the longest ad here, so a late or repeated event would show up in
        // this case and not in the next.
        frames(framesFor(4.0));
        EXPECT_THAT(take(), IsEmpty()) << "once only";
    }
}

TEST_F(AmbrinProviderOverSimulatedNetwork, InitTwiceDoesNotDoubleTheReward) {
    // The fixture's activation has already connected this provider; a second set of handlers would
    // put extra events in the exact list below.
    provider->Init();
    rewarded->ShowRewarded();
    frames(framesFor(3.0));
    EXPECT_THAT(take(), ElementsAre("rewarded true", "rewarded false"));
}

TEST_F(AmbrinProviderOverSimulatedNetwork, ADestroyedProviderIsNotCalledBack) {
    engine::SceneObject* other = rt.createObject("Other");
    auto* survivor = other->addComponent<AmbrinProvider>();
    survivor->Init();
    std::vector<std::string> survivorHeard;
    engine::Connection survivorListening =
        survivor->InterstitialAdShownEvent.connect([&] { survivorHeard.push_back("interstitial"); });

    // The interstitial is left running, so its close arrives after the provider that asked for it
    // is gone.
    rewarded->ShowInterstitial();
    AdNetworkSimulator& network = AdNetworkSimulator::of(rt);
    // One handler for each of the two providers on the shared network.
    EXPECT_EQ(network.interstitialClosed.count(), 2u);
    // The provider and the coordinator sit on the same object, so both go, and neither fixture
    // pointer may be used afterwards.
    rt.destroy(&provider->sceneObject());
    frames(1);
    EXPECT_EQ(network.interstitialClosed.count(), 1u) << "the dead provider's handler reads as gone";
    // With the frame already stepped this makes 17 frames, 2.125 s, just past the interstitial's 2
    // s.
    frames(framesFor(2.0));
    // The survivor never asked for this ad but still hears it close, which shows that the network
    // did send the notification and that the silence of `heard` means something.
    EXPECT_THAT(survivorHeard, ElementsAre("interstitial"));
    EXPECT_THAT(take(), IsEmpty());
    EXPECT_EQ(network.rewardEarned.count(), 1u);
}

} // namespace
