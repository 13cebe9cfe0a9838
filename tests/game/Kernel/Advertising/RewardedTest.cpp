/*
 * Checks the ad coordinator against a provider that records its calls, on a wall clock that moves
 * only when a test moves it. A request goes from Rewarded to the provider in use, the provider
 * raises its own event, and the coordinator forwards that event to the fixture's handlers, which
 * write it to a list. Tests then compare two records: what the provider was asked and what a
 * listening game heard. No frame is run in between, so answers have to arrive inside the request
 * itself. Provider and settings must be set before the coordinator's object becomes active.
 */
#include "game/Kernel/Advertising/Rewarded.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/base/WallClock.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/Advertising/AdProviderBase.h"

namespace {

using engine::WallClock;
using Kernel::Advertising::AdProviderBase;
using Kernel::Advertising::Rewarded;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A built-in provider that also writes down what it was asked, and whose fill can be switched off.
class AdsRecordingProvider : public AdProviderBase {
    ENGINE_TYPE_INLINE(AdsRecordingProvider, AdProviderBase)

public:
    // Calls in the order they came. The availability query leaves no entry, so a request that was
    // held back or skipped adds nothing here.
    std::vector<std::string> asked;
    bool interstitialFill = true;

    void Init() override { asked.push_back("Init"); }
    void ShowRewarded() override {
        asked.push_back("ShowRewarded");
        // The base call raises the provider's shown event. Without it the request would be
        // recorded but no answer would reach the coordinator.
        AdProviderBase::ShowRewarded();
    }
    void ShowInterstitial() override {
        asked.push_back("ShowInterstitial");
        AdProviderBase::ShowInterstitial();
    }
    // Replaces the built-in answer, so a test can make the provider have no interstitial while the
    // interval has already passed.
    bool IsInterstitialAvailable() const override { return interstitialFill; }
};

// 2024-05-06 07:08:09 on the manual wall clock.
const int64_t kRewardedClockStart =
    WallClock::unixEpochTicks + int64_t{1714979289} * WallClock::ticksPerSecond;

class KernelAdvertisingRewarded : public ::testing::Test {
protected:
    // The clock is shared by the whole process, so it is set before each test and given back in
    // TearDown; otherwise later tests would run on a stopped clock.
    void SetUp() override { WallClock::useManual(kRewardedClockStart); }
    void TearDown() override { WallClock::useSystem(); }

    // A coordinator over `provider` (none when null); `configure` runs before its creation.
    Rewarded& coordinator(AdProviderBase* provider, const std::function<void(Rewarded&)>& configure = {}) {
        engine::SceneObject* o = rt.createObject("Ads");
        // The object stays inactive while the fields are filled in, because the coordinator picks
        // its provider and starts its interval on activation. Fields set after that would come too
        // late.
        o->setActive(false);
        auto* r = o->addComponent<Rewarded>();
        r->Provider = provider;
        if (configure) {
            configure(*r);
        }
        o->setActive(true);
        // Connected after activation, so the list holds only what requests cause. The connections
        // are stored because the handlers have to outlast this function.
        listening.push_back(r->RewardedShownEvent.connect(
            [this](bool shown) { heard.push_back(shown ? "rewarded true" : "rewarded false"); }));
        listening.push_back(r->InterstitialShownEvent.connect([this] { heard.push_back("interstitial"); }));
        return *r;
    }
    AdsRecordingProvider* provider(const std::string& name = "Provider") {
        return rt.createObject(name)->addComponent<AdsRecordingProvider>();
    }
    // Empties the list as it returns it, so each expectation sees only what was heard since the
    // previous call.
    std::vector<std::string> take() { return std::exchange(heard, {}); }

    engine::LogCapture log;
    engine::Runtime rt;
    std::vector<std::string> heard;
    // Declared last and therefore destroyed first, before the list its handlers write to and the
    // runtime whose objects raise the events.
    std::vector<engine::Connection> listening;
};

TEST_F(KernelAdvertisingRewarded, BuiltInProviderAnswersInsideTheRequest) {
    engine::SceneObject* o = rt.createObject("Ads");
    o->setActive(false);
    auto* builtIn = o->addComponent<AdProviderBase>();
    auto* r = o->addComponent<Rewarded>();
    r->Provider = builtIn;
    // With a period of 0 an interstitial is due at once; the default would hold back the request
    // below.
    r->InterstitialPeriodSec = 0;
    o->setActive(true);
    listening.push_back(
        r->RewardedShownEvent.connect([this](bool shown) { heard.push_back(shown ? "true" : "false"); }));
    listening.push_back(r->InterstitialShownEvent.connect([this] { heard.push_back("interstitial"); }));

    EXPECT_TRUE(r->IsRewardedAvailable());
    r->ShowRewarded();
    EXPECT_THAT(take(), ElementsAre("true"));
    r->ShowInterstitial();
    EXPECT_THAT(take(), ElementsAre("interstitial"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0u);
}

TEST_F(KernelAdvertisingRewarded, InterstitialsKeepTheirIntervalFromTheRequest) {
    struct Request {
        double after; // seconds after the previous request (the first: after creation)
        bool shown;   // whether the provider was asked to show it
    };
    struct Case {
        const char* what;
        int32_t period;
        std::vector<Request> requests;
    };
    // With a period of 45 the requests fall at seconds 10, 45, 75, 90, 134 and 135. Those at 45,
    // 90 and 135 are shown, so a wait of exactly 45 is enough. The request at 75 is held back and
    // does not restart the interval: the one at 90 is still shown, 45 seconds after the last shown
    // one.
    const std::vector<Case> cases = {
        {"default period", 45, {{10, false}, {35, true}, {30, false}, {15, true}, {44, false}, {1, true}}},
        {"no period", 0, {{0, true}, {0, true}, {1, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case moved the clock on by 135 seconds, and the first due time is computed
        // from the starting moment.
        WallClock::useManual(kRewardedClockStart);
        AdsRecordingProvider* p = provider();
        Rewarded& r = coordinator(p, [&c](Rewarded& x) { x.InterstitialPeriodSec = c.period; });
        EXPECT_EQ(r.NextInterstitialIn(),
                  kRewardedClockStart + int64_t{c.period} * WallClock::ticksPerSecond);
        for (size_t i = 0; i < c.requests.size(); ++i) {
            SCOPED_TRACE("request " + std::to_string(i));
            WallClock::advanceSeconds(c.requests[i].after);
            // Drops Init and the earlier requests, so the size below counts this request alone.
            p->asked.clear();
            r.ShowInterstitial();
            EXPECT_THAT(take(), ElementsAre("interstitial")) << "exactly once, before the request returns";
            EXPECT_EQ(p->asked.size(), c.requests[i].shown ? 1u : 0u);
        }
    }
}

TEST_F(KernelAdvertisingRewarded, TheIntervalRestartsBeforeTheProviderShowsAnything) {
    AdsRecordingProvider* p = provider();
    Rewarded& r = coordinator(p);
    WallClock::advanceSeconds(45);
    // A caller that asks again from its handler is already held back by the new interval.
    std::vector<bool> availableInside;
    // This handler runs while ShowInterstitial is still on the stack. Had the interval been
    // restarted only after the provider returned, it would see true and a caller could ask again
    // without end.
    engine::Connection asking =
        p->InterstitialAdShownEvent.connect([&] { availableInside.push_back(r.IsInterstitialAvailable()); });
    r.ShowInterstitial();
    EXPECT_THAT(availableInside, ElementsAre(false));
    EXPECT_EQ(r.NextInterstitialIn(), WallClock::localTicks() + 45 * WallClock::ticksPerSecond);
}

TEST_F(KernelAdvertisingRewarded, AnInterstitialThatTheProviderLacksIsSkippedAtOnce) {
    AdsRecordingProvider* p = provider();
    p->interstitialFill = false;
    Rewarded& r = coordinator(p, [](Rewarded& x) { x.InterstitialPeriodSec = 0; });
    // With a period of 0 the due time equals the creation time. The clock then moves one second,
    // so a wrongly restarted interval would show as a later due time.
    const int64_t next = r.NextInterstitialIn();
    WallClock::advanceSeconds(1);
    r.ShowInterstitial();
    EXPECT_THAT(take(), ElementsAre("interstitial"));
    EXPECT_THAT(p->asked, ElementsAre("Init"));
    EXPECT_EQ(r.NextInterstitialIn(), next) << "a skipped interstitial does not restart the interval";
}

TEST_F(KernelAdvertisingRewarded, DebugUsesTheDebugProviderWhateverProviderHolds) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "Debug on" : "Debug off");
        AdsRecordingProvider* normal = provider("Normal");
        AdsRecordingProvider* debugging = provider("Debugging");
        Rewarded& r = coordinator(normal, [&](Rewarded& x) {
            x.Debug = debug;
            x.DebugProvider = debugging;
        });
        AdsRecordingProvider* used = debug ? debugging : normal;
        AdsRecordingProvider* unused = debug ? normal : debugging;
        // Debug replaces the Provider field itself, so code that reads the field also sees the
        // provider in use.
        EXPECT_EQ(r.Provider.get(), used);
        r.ShowRewarded();
        EXPECT_THAT(take(), ElementsAre("rewarded true")) << "forwarded from the provider in use";
        EXPECT_THAT(used->asked, ElementsAre("Init", "ShowRewarded"));
        EXPECT_THAT(unused->asked, IsEmpty());
        // Raised directly on the provider that was not chosen, which shows that the coordinator
        // subscribed to one of the two and not both.
        unused->RewardedVideoAdShownEvent.raise(false);
        EXPECT_THAT(take(), IsEmpty()) << "the other provider is not listened to";
    }
}

TEST_F(KernelAdvertisingRewarded, WithoutAProviderRewardedDoesNothingAndInterstitialsStillEnd) {
    struct Case {
        const char* what;
        bool debug;
        const char* error;
    };
    const Case cases[] = {
        {"no Provider", false, "Ads: Rewarded on 'Ads' has no provider"},
        {"Debug on without DebugProvider", true, "has Debug on but no DebugProvider"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        AdsRecordingProvider* normal = provider();
        // In the second case a working Provider is set, yet Debug without a DebugProvider does not
        // fall back to it. In the first case the provider exists but is not handed over.
        Rewarded& r = coordinator(c.debug ? normal : nullptr, [&c](Rewarded& x) { x.Debug = c.debug; });
        EXPECT_TRUE(log.contains(c.error));
        EXPECT_THAT(normal->asked, IsEmpty());
        EXPECT_FALSE(r.IsRewardedAvailable());
        r.ShowRewarded();
        EXPECT_THAT(take(), IsEmpty());
        // Longer than the default 45 seconds, so the lack of a provider is the only reason left
        // for an interstitial to be unavailable.
        WallClock::advanceSeconds(60);
        EXPECT_FALSE(r.IsInterstitialAvailable());
        r.ShowInterstitial();
        EXPECT_THAT(take(), ElementsAre("interstitial")) << "a waiting game goes on";
        r.ShowBanner();
        EXPECT_TRUE(log.contains("the interstitial is skipped"));
    }
}

TEST_F(KernelAdvertisingRewarded, ADestroyedCoordinatorIsNoLongerForwardedTo) {
    AdsRecordingProvider* p = provider();
    Rewarded& r = coordinator(p);
    EXPECT_EQ(p->RewardedVideoAdShownEvent.count(), 1u);
    // The provider sits on another object and lives on, while r dangles from here. If the
    // subscriptions stayed, the two calls below would run handlers of a destroyed component.
    rt.destroyImmediate(&r.sceneObject());
    EXPECT_EQ(p->RewardedVideoAdShownEvent.count(), 0u);
    EXPECT_EQ(p->InterstitialAdShownEvent.count(), 0u);
    p->ShowRewarded();
    p->ShowInterstitial();
    EXPECT_THAT(take(), IsEmpty());
}

} // namespace
