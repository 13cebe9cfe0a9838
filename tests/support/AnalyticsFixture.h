#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/WallClock.h"
#include "engine/core/data/Assets.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/objects/SceneObject.h"
#include "engine/services/AnalyticsNetwork.h"
#include "engine/services/AnalyticsNetworkService.h"
#include "game/GameTypes.h"
#include "game/Kernel/Analysis/Analytics.h"
#include "game/Kernel/Analysis/AnalyticsModel.h"
#include "game/Kernel/Analysis/AnalyticsProviderBase.h"
#include "game/Kernel/Analysis/GaAnalyticsProvider.h"
#include "game/Kernel/JsonText.h"
#include "support/TempFolder.h"

namespace analyticstest {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;

// Every call that reaches the network, as one text: "initialise", "progression Start Level 3",
// "design GameLaunched", "design Session:0:Started 0", "resource Source Virtual 10 Collect Drop".
// Numbers print with the model files' shortest text.
class RecordingNetwork : public engine::AnalyticsNetwork {
public:
    Strings events;

    void initialise() override { events.emplace_back("initialise"); }
    void progressionEvent(ProgressionStatus status, std::string_view progression01) override {
        events.push_back(std::string("progression ") + nameOf(status) + " " + std::string(progression01));
    }
    void designEvent(std::string_view eventName, std::optional<float> value) override {
        std::string e = "design " + std::string(eventName);
        if (value) {
            e += ' ';
            Kernel::JsonText::appendFloat(e, *value);
        }
        events.push_back(e);
    }
    void resourceEvent(FlowType flow, std::string_view currency, float amount, std::string_view itemType,
                       std::string_view itemId) override {
        std::string e = std::string("resource ") + nameOf(flow) + " " + std::string(currency) + " ";
        Kernel::JsonText::appendFloat(e, amount);
        events.push_back(e + " " + std::string(itemType) + " " + std::string(itemId));
    }
};

// Program runs of a small scene on one private data folder under a manual wall clock: an object
// "Analytics" with the facade, the network provider and the log provider. Every run is a fresh runtime
// with a fresh model asset (loaded from the shipped data), so only the model file carries over, as on a
// phone. The recorder stands in for the network in every run.
class AnalyticsTest : public ::testing::Test {
protected:
    // 2021-03-04 05:06:07 on the manual clock, which has no zone offset: local ticks equal UTC ticks.
    static constexpr int64_t kStart = engine::WallClock::unixEpochTicks + int64_t{1614834367} * 10'000'000;

    void SetUp() override {
        engine::WallClock::useManual(kStart);
        game::registerGameTypes();
    }
    void TearDown() override {
        runtime.reset();
        engine::WallClock::useSystem();
    }

    // A new program run up to the moment before its scene is built.
    void startRuntime() {
        analytics = nullptr;
        model = nullptr;
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        // Analytics needs no other frame system.
        runtime->addSystem<engine::AnalyticsNetworkService>().use(network);
        model = runtime->assets().load<Kernel::Analysis::AnalyticsModel>("AnalyticsModel");
        ASSERT_NE(model, nullptr);
    }

    // Builds the analytics object; its components are created together when it becomes active.
    Kernel::Analysis::Analytics* addAnalytics(bool debug = false) {
        using namespace Kernel::Analysis;
        engine::SceneObject* object = runtime->createObject("Analytics");
        object->setActive(false);
        auto* ga = object->addComponent<GaAnalyticsProvider>();
        auto* log = object->addComponent<AnalyticsProviderBase>();
        analytics = object->addComponent<Analytics>();
        analytics->Model = model;
        analytics->ProviderBase = ga;
        analytics->DebugProviderBase = log;
        analytics->Debug = debug;
        object->setActive(true);
        return analytics;
    }

    // A whole program start: runtime, scene, and the first focus when asked.
    void run(bool focus = true, bool debug = false) {
        startRuntime();
        addAnalytics(debug);
        if (focus) {
            runtime->notifyFocus(true);
        }
    }

    // Leaving the game as the app does: focus loss, then quit.
    void quit() {
        runtime->notifyFocus(false);
        runtime->notifyQuit();
    }

    static void advance(double seconds) { engine::WallClock::advanceSeconds(seconds); }

    // What reached the network since the last call.
    Strings take() { return std::exchange(network->events, {}); }

    testing_support::TempFolder data{testing_support::TempFolder::Role::PersistentData, "analytics"};
    std::shared_ptr<RecordingNetwork> network = std::make_shared<RecordingNetwork>();
    std::unique_ptr<engine::Runtime> runtime;
    Kernel::Analysis::AnalyticsModel* model = nullptr;
    Kernel::Analysis::Analytics* analytics = nullptr;
};

} // namespace analyticstest
