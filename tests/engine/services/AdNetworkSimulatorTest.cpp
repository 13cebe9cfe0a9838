/*
 * Drives the simulated ad network through a runtime stepped in fixed frames and checks which
 * notifications arrive, and on which frame. The fixture puts a settings asset into the runtime and
 * subscribes a listener that records what it hears as strings. A test then changes the settings,
 * makes a request, steps the frames and drains the record. Notifications are expected on a frame
 * after the request, so a test that does not step hears nothing. The last test builds its own
 * runtimes to check where the settings come from.
 */
#include "engine/services/AdNetworkSimulator.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/services/AdNetworkSettings.h"
#include "support/AdNetworkTestListener.h"
#include "support/RuntimeWith.h"
#include "support/TempFolder.h"

namespace {

using engine::AdNetworkSettings;
using engine::AdNetworkSimulator;
using servicestest::AdNetworkTestListener;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Frames of 1/8 s keep time exact in binary, so an ad's end lands on a frame exactly.
constexpr double dt = 0.125;
// Requests made with {} are expected to be reported under this name, so the expected strings are
// built from it.
const std::string placement = AdNetworkSimulator::defaultPlacement;

class EngineAdNetworkSimulator : public ::testing::Test {
protected:
    // The listener subscribes before a test makes its first request, so heard() misses nothing.
    void SetUp() override {
        settings = rt.assets().add<AdNetworkSettings>(AdNetworkSettings::assetName);
        listener = rt.createObject("Listener")->addComponent<AdNetworkTestListener>();
        listener->listenTo(network());
    }

    AdNetworkSimulator& network() { return AdNetworkSimulator::of(rt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            rt.step(dt);
        }
    }
    // The cast rounds down, so pass multiples of dt: 3.0 s gives 24 frames and 1.5 s gives 12,
    // while 0.2 s would give only 1.
    static int framesFor(double seconds) { return static_cast<int>(seconds / dt); }

    // Back to the values of a new asset, through the field table.
    void resetSettings() {
        // Values are copied into the existing asset instead of replacing it, so the settings
        // pointer stays good and the network goes on reading the same object. Only fields listed
        // in the type's table are reset.
        const AdNetworkSettings fresh;
        for (const engine::FieldInfo* f : AdNetworkSettings::staticType().allFields()) {
            f->set(*settings, f->get(fresh));
        }
    }
    // Everything heard since the last call.
    std::vector<std::string> heard() { return std::exchange(listener->heard, {}); }

    // Declared before rt, so it is constructed first and destroyed last and is in place for the
    // runtime's whole life.
    engine::LogCapture log;
    testing_support::RuntimeWith<AdNetworkSimulator> rt;
    AdNetworkSettings* settings = nullptr;
    AdNetworkTestListener* listener = nullptr;
};

// The settings are changed after the network exists: it reads them at every request.
TEST_F(EngineAdNetworkSimulator, ShowsEndOnALaterFrameAsTheSettingsSay) {
    struct Case {
        const char* what;
        std::function<void(AdNetworkSettings&)> change;
        bool rewarded;                 // which request
        bool ready;                    // what the ready check says before it
        double endsAfter;              // seconds until the notifications (dt: the next frame)
        std::vector<std::string> then; // what is heard then
        const char* warning;           // logged at the request, or null
    };
    const std::vector<Case> cases = {
        {"video watched to the end",
         [](AdNetworkSettings&) {},
         true,
         true,
         3.0,
         {"reward " + placement, "closed " + placement},
         nullptr},
        {"video closed early",
         [](AdNetworkSettings& s) {
             // Closing at 1 s, before the 3 s video is over, earns no reward: only the closed
             // notification is expected, after 8 frames.
             s.closeVideoEarly = true;
             s.closeVideoAfterSeconds = 1.0f;
         },
         true,
         true,
         1.0,
         {"closed " + placement},
         nullptr},
        {"video closed at its very end",
         [](AdNetworkSettings& s) {
             // 5 s lies beyond the video's 3 s, so the video's own end comes first. The reward is
             // still due, and at 3 s rather than 5.
             s.closeVideoEarly = true;
             s.closeVideoAfterSeconds = 5.0f;
         },
         true,
         true,
         3.0,
         {"reward " + placement, "closed " + placement},
         nullptr},
        {"no video",
         [](AdNetworkSettings& s) { s.rewardedFill = false; },
         true,
         false,
         dt,
         {"closed " + placement},
         "no ad is ready"},
        {"video fails after ready",
         [](AdNetworkSettings& s) { s.showFailsAfterReady = true; },
         true,
         true,
         dt,
         {"closed " + placement},
         "the show failed"},
        {"video of a broken length",
         [](AdNetworkSettings& s) { s.videoSeconds = -2.0f; },
         true,
         true,
         dt,
         {"reward " + placement, "closed " + placement},
         "videoSeconds is -2; using 0"},
        {"interstitial",
         [](AdNetworkSettings& s) { s.interstitialSeconds = 1.5f; },
         false,
         true,
         1.5,
         {"interstitial closed"},
         nullptr},
        {"no interstitial",
         [](AdNetworkSettings& s) { s.interstitialFill = false; },
         false,
         false,
         dt,
         {"interstitial closed"},
         "no ad is ready"},
        {"interstitial fails after ready",
         [](AdNetworkSettings& s) { s.showFailsAfterReady = true; },
         false,
         true,
         dt,
         {"interstitial closed"},
         "the show failed"},
    };
    // All cases share one runtime and one network, so each must finish with nothing pending or it
    // would disturb the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetSettings();
        c.change(*settings);
        log.clear();
        if (c.rewarded) {
            EXPECT_EQ(network().isRewardedVideoReady({}), c.ready);
            network().showRewardedVideo({});
        } else {
            EXPECT_EQ(network().isInterstitialReady({}), c.ready);
            network().showInterstitial({});
        }
        EXPECT_THAT(heard(), IsEmpty()) << "never inside the request";
        // A case without a warning looks for "not shown" instead and expects it to be absent, so
        // an unexpected failure message is caught too.
        EXPECT_EQ(log.contains(c.warning ? c.warning : "not shown"), c.warning != nullptr);
        // Stops one frame short of the end: 23 silent frames for a 3 s video, then the 24th must
        // notify. For an end after dt this steps 0 frames, and the very next one must notify.
        frames(framesFor(c.endsAfter) - 1);
        EXPECT_THAT(heard(), IsEmpty()) << "not before its end";
        frames(1);
        EXPECT_EQ(heard(), c.then);
        // Another 24 frames leave time for a repeated notification to show itself.
        frames(framesFor(3.0));
        EXPECT_THAT(heard(), IsEmpty()) << "once only";
        EXPECT_EQ(network().pendingCount(), 0u);
    }
}

// The refused request still gets its closed notification, so a game waiting for one is not left
// hanging.
TEST_F(EngineAdNetworkSimulator, ASecondShowWhileOneIsOnScreenFailsWithoutDisturbingIt) {
    network().showRewardedVideo("First");
    frames(1);
    EXPECT_TRUE(network().showing());
    network().showInterstitial({});
    EXPECT_TRUE(log.contains("another ad is on screen"));
    frames(1);
    EXPECT_THAT(heard(), ElementsAre("interstitial closed"));
    // Two frames have already run since the first request, so 22 more make up the video's 24. The
    // refused show must not have moved that end.
    frames(framesFor(3.0) - 2);
    EXPECT_THAT(heard(), ElementsAre("reward First", "closed First"));
    EXPECT_FALSE(network().showing());
}

// A game that asks for the next ad from the closed handler must not get it in the same frame.
class AdNetworkChainingListener : public AdNetworkTestListener {
    ENGINE_TYPE_INLINE(AdNetworkChainingListener, AdNetworkTestListener)

public:
    // Records before requesting, so the size of heard counts the notifications delivered so far.
    void ShowAgain() {
        heard.push_back("interstitial closed");
        engine::AdNetwork::of(runtime()).showInterstitial({});
    }
};

TEST_F(EngineAdNetworkSimulator, AnAdRequestedFromANotificationWaitsForALaterFrame) {
    // With a length of zero the next ad is due at once, so only the wait for a later frame keeps
    // the chain from running on within a single step.
    settings->interstitialSeconds = 0.0f;
    auto* chaining = rt.createObject("Chaining")->addComponent<AdNetworkChainingListener>();
    network().interstitialClosed.subscribe(chaining, &AdNetworkChainingListener::ShowAgain);
    network().showInterstitial({});
    // Exactly one more notification a frame: sizes 1, 2 and 3. Delivery in the same frame would
    // make the count run ahead.
    for (int frame = 1; frame <= 3; ++frame) {
        frames(1);
        EXPECT_EQ(chaining->heard.size(), static_cast<size_t>(frame));
    }
}

class AdNetworkThrowingListener : public AdNetworkTestListener {
    ENGINE_TYPE_INLINE(AdNetworkThrowingListener, AdNetworkTestListener)

public:
    void Throws() { throw std::runtime_error("listener broke"); }
};

// Subscription order matters here: the fixture's listener, the throwing one, the destroyed one,
// then the one that must still be reached.
TEST_F(EngineAdNetworkSimulator, ListenersThatAreGoneOrThrowDoNotStopANotification) {
    auto* throwing = rt.createObject("Throwing")->addComponent<AdNetworkThrowingListener>();
    network().interstitialClosed.subscribe(throwing, &AdNetworkThrowingListener::Throws);
    auto* gone = rt.createObject("Gone")->addComponent<AdNetworkTestListener>();
    gone->listenTo(network());
    auto* after = rt.createObject("After")->addComponent<AdNetworkTestListener>();
    after->listenTo(network());
    rt.destroyImmediate(&gone->sceneObject()); // never unsubscribed

    network().showInterstitial({});
    frames(framesFor(2.0));
    EXPECT_THAT(heard(), ElementsAre("interstitial closed"));
    EXPECT_THAT(after->heard, ElementsAre("interstitial closed")) << "called after the throwing one";
    EXPECT_TRUE(log.contains(
        "Ads: interstitial closed: AdNetworkThrowingListener on 'Throwing' threw: listener broke"));
    // The fixture's listener, the throwing one and the last one remain. Throwing does not cost a
    // listener its subscription, while the destroyed one is no longer counted.
    EXPECT_EQ(network().interstitialClosed.count(), 3u);
}

TEST_F(EngineAdNetworkSimulator, AdsRunInRealTimeWhileTheGameIsPaused) {
    // Game time stands still at scale 0, so an ad timed by it would never end.
    rt.time().setTimeScale(0.0f);
    network().showInterstitial({});
    frames(framesFor(2.0));
    EXPECT_THAT(heard(), ElementsAre("interstitial closed"));
}

TEST(EngineAdNetworkSettings, LoadedFromTheAppDataFolderOrDefaultsUnderTheSameName) {
    engine::LogCapture log;
    {
        // The folder is declared before the runtime in each block, so it exists when the runtime
        // starts and outlasts it.
        testing_support::TempFolder appData(testing_support::TempFolder::Role::AppData, "ads");
        appData.write(
            "data/AdNetworkSettings.json",
            R"({"type": "AdNetworkSettings", "fields": {"rewardedFill": false, "videoSeconds": 7}})");
        testing_support::RuntimeWith<AdNetworkSimulator> rt;
        const AdNetworkSettings& s = AdNetworkSimulator::of(rt).settings();
        EXPECT_FALSE(s.rewardedFill);
        EXPECT_FLOAT_EQ(s.videoSeconds, 7.0f);
        EXPECT_EQ(rt.assets().findLoaded(AdNetworkSettings::assetName), &s);
        // Must be checked before the second block, which logs this word into the same capture.
        EXPECT_FALSE(log.contains("defaults"));
    }
    {
        testing_support::TempFolder empty(testing_support::TempFolder::Role::AppData, "ads");
        testing_support::RuntimeWith<AdNetworkSimulator> rt;
        AdNetworkSimulator& network = AdNetworkSimulator::of(rt);
        EXPECT_TRUE(log.contains("Ads: no usable AdNetworkSettings asset; the simulated ad network runs on "
                                 "its defaults"));
        // Still an asset by that name, so a scripted run can change it.
        auto* s = dynamic_cast<AdNetworkSettings*>(rt.assets().findLoaded(AdNetworkSettings::assetName));
        // An assert, because s is dereferenced below; the cast also gives null for an asset of
        // another type.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(&network.settings(), s);
        EXPECT_TRUE(network.isInterstitialReady({}));
        s->interstitialFill = false;
        EXPECT_FALSE(network.isInterstitialReady({}));
    }
}

} // namespace
