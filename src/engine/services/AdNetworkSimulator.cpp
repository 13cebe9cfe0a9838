/*
 * Simulates ads as timed entries in one pending list. A show request reads the settings, decides
 * at once whether the ad runs, fails or earns a reward, and queues that outcome with its frame
 * number and end time. The input phase later moves the finished entries out and raises their
 * events. Failed shows take the same route with no duration, so callers get their closed event the
 * same way in both cases.
 */
#include "engine/services/AdNetworkSimulator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/base/Log.h"
#include "engine/core/data/Assets.h"
#include "engine/core/data/Files.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/loop/Time.h"

namespace engine {

namespace {

std::string placementOrDefault(std::string_view placement) {
    return placement.empty() ? std::string(AdNetworkSimulator::defaultPlacement) : std::string(placement);
}

// A length from the settings; negative or non-finite values would leave an ad on screen for ever.
double lengthOf(float seconds, const char* field) {
    if (std::isfinite(seconds) && seconds >= 0.0f) {
        return seconds;
    }
    std::ostringstream text;
    text << "Ads: AdNetworkSettings." << field << " is " << seconds << "; using 0";
    Log::warning(text.str());
    return 0.0;
}

std::string secondsText(double seconds) {
    std::ostringstream text;
    text << seconds << " s";
    return text.str();
}

} // namespace

AdNetworkSimulator::AdNetworkSimulator(Runtime& runtime)
    : runtime_(runtime), defaults_(std::make_unique<AdNetworkSettings>()) {
    loadSettings();
}

AdNetworkSimulator::~AdNetworkSimulator() = default;

AdNetworkSimulator& AdNetworkSimulator::of(Runtime& runtime) {
    return runtime.system<AdNetworkSimulator>();
}

void AdNetworkSimulator::loadSettings() {
    Assets& assets = runtime_.assets();
    const std::string name = AdNetworkSettings::assetName;
    // An asset already registered under this name is left alone, so values set before the
    // simulator was created stay in force.
    if (assets.findLoaded(name)) {
        return;
    }
    // Loaded now rather than at the first request, so a scripted run finds the asset to change it.
    const bool shipped = Files::exists(Files::appDataPath() / "data" / (name + ".json"));
    if (shipped && assets.load<AdNetworkSettings>(name)) {
        return;
    }
    Log::warning("Ads: no usable " + name + " asset; the simulated ad network runs on its defaults");
    // Registered under the asset's name so it can still be changed like the shipped one.
    assets.add<AdNetworkSettings>(name);
}

// Looked up on every call, so a changed or replaced asset counts from the next request. The cast
// gives null both when nothing is loaded and when the asset has another type; either way the
// private defaults answer.
const AdNetworkSettings& AdNetworkSimulator::settings() const {
    const auto* loaded =
        dynamic_cast<const AdNetworkSettings*>(runtime_.assets().findLoaded(AdNetworkSettings::assetName));
    return loaded ? *loaded : *defaults_;
}

bool AdNetworkSimulator::isRewardedVideoReady(std::string_view) const {
    return settings().rewardedFill;
}

bool AdNetworkSimulator::isInterstitialReady(std::string_view) const {
    return settings().interstitialFill;
}

bool AdNetworkSimulator::showing() const {
    for (const Show& s : pending_) {
        if (s.onScreen) {
            return true;
        }
    }
    return false;
}

// The fill flag is passed in because it differs between the two kinds of ad; the other two checks
// are shared. The first reason that applies is the one logged.
const char* AdNetworkSimulator::failureOf(bool fill) const {
    if (!fill) {
        return "no ad is ready";
    }
    if (settings().showFailsAfterReady) {
        return "the show failed";
    }
    if (showing()) {
        return "another ad is on screen";
    }
    return nullptr;
}

void AdNetworkSimulator::showRewardedVideo(std::string_view placement) {
    const AdNetworkSettings& s = settings();
    Show show;
    show.rewarded = true;
    // Copied into the entry, because the view need not outlive this call while the entry is read
    // on a later frame.
    show.placement = placementOrDefault(placement);
    if (const char* failure = failureOf(s.rewardedFill)) {
        Log::warning("Ads: rewarded video at '" + show.placement + "' not shown (" + failure +
                     "); reporting it closed without reward");
        // The entry keeps onScreen and earnsReward false, so it neither blocks another ad nor pays
        // out.
        schedule(std::move(show), 0.0);
        return;
    }
    const double length = lengthOf(s.videoSeconds, "videoSeconds");
    double closedAfter = length;
    if (s.closeVideoEarly) {
        // The smaller time wins. With a 3 s video, closing after 1 s gives 1 and no reward, while
        // closing after 5 s gives 3, which counts as watched to the end.
        closedAfter = std::min(length, lengthOf(s.closeVideoAfterSeconds, "closeVideoAfterSeconds"));
    }
    // Closing at the very end is watching it to the end.
    show.earnsReward = closedAfter >= length;
    show.onScreen = true;
    Log::info("Ads: rewarded video at '" + show.placement + "' on screen for " + secondsText(closedAfter) +
              (show.earnsReward ? "" : ", closed early"));
    schedule(std::move(show), closedAfter);
}

void AdNetworkSimulator::showInterstitial(std::string_view placement) {
    const AdNetworkSettings& s = settings();
    Show show;
    show.placement = placementOrDefault(placement);
    if (const char* failure = failureOf(s.interstitialFill)) {
        Log::warning("Ads: interstitial at '" + show.placement + "' not shown (" + failure +
                     "); reporting it closed");
        schedule(std::move(show), 0.0);
        return;
    }
    const double length = lengthOf(s.interstitialSeconds, "interstitialSeconds");
    show.onScreen = true;
    Log::info("Ads: interstitial at '" + show.placement + "' on screen for " + secondsText(length));
    schedule(std::move(show), length);
}

void AdNetworkSimulator::schedule(Show show, double seconds) {
    const Time& time = runtime_.time();
    // The frame number is kept beside the end time because a zero-length show is already due by
    // the clock in the frame that requested it.
    show.requestFrame = time.frameCount();
    show.endsAt = time.unscaledTimeAsDouble() + seconds;
    pending_.push_back(std::move(show));
}

void AdNetworkSimulator::onPhase(FramePhase phase) {
    if (phase != FramePhase::Input || pending_.empty()) {
        return;
    }
    const Time& time = runtime_.time();
    // Taken out before reporting: handlers may request the next ad, which must wait for a later frame.
    std::vector<Show> due;
    std::vector<Show> later;
    for (Show& s : pending_) {
        // Both conditions must hold. A 3 s ad requested in frame 10 at 20.0 s stays pending in
        // frame 11 and ends at the first input phase at or after 23.0 s. Entries keep their
        // request order in both lists.
        const bool ended = time.frameCount() > s.requestFrame && time.unscaledTimeAsDouble() >= s.endsAt;
        (ended ? due : later).push_back(std::move(s));
    }
    // Must precede the reports: a handler's new request is appended to pending_, and assigning
    // afterwards would erase it. It also means the ended ad no longer counts as on screen, so a
    // handler can start the next one straight away.
    pending_ = std::move(later);
    for (const Show& s : due) {
        report(s);
    }
}

void AdNetworkSimulator::report(const Show& show) {
    if (!show.rewarded) {
        interstitialClosed.raise();
        return;
    }
    // The reward goes out before the close, so a listener that acts on the close already knows
    // whether the video paid.
    if (show.earnsReward) {
        rewardEarned.raise(AdReward{show.placement, rewardName, rewardAmount});
    }
    rewardedVideoClosed.raise(show.placement);
}

} // namespace engine
