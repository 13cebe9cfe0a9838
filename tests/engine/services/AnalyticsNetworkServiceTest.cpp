/*
 * Checks where analytics events go. A runtime starts on a network that writes to a file in the
 * persistent data folder, use() puts another network in its place, and use(nullptr) goes back to
 * the file. Each event is sent through whatever of() returns at that moment, and afterwards the
 * recorder's names and the file's text are compared to show that each event reached one
 * destination and not the other.
 */
#include "engine/services/AnalyticsNetworkService.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/loop/Runtime.h"
#include "engine/services/AnalyticsNetworkFile.h"
#include "support/RuntimeWith.h"
#include "support/TempFolder.h"

namespace {

using engine::AnalyticsNetwork;
using engine::AnalyticsNetworkService;

struct CountingNetwork : AnalyticsNetwork {
    std::vector<std::string> names;
    void initialise() override { names.emplace_back("initialise"); }
    void progressionEvent(ProgressionStatus, std::string_view p) override { names.emplace_back(p); }
    void designEvent(std::string_view name, std::optional<float>) override { names.emplace_back(name); }
    void resourceEvent(FlowType, std::string_view currency, float, std::string_view,
                       std::string_view) override {
        names.emplace_back(currency);
    }
};

TEST(AnalyticsNetworkService, BuiltInFileInThePersistentFolderUntilAnotherNetworkIsInstalled) {
    testing_support::TempFolder data(testing_support::TempFolder::Role::PersistentData, "analytics");
    auto recorder = std::make_shared<CountingNetwork>();
    {
        testing_support::RuntimeWith<AnalyticsNetworkService> rt;
        AnalyticsNetwork& builtIn = AnalyticsNetworkService::of(rt);
        auto* file = dynamic_cast<engine::AnalyticsNetworkFile*>(&builtIn);
        // An assertion that ends the test, because the next line dereferences the pointer the cast
        // gave.
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->path(), data.path() / "analytics-events.jsonl");
        builtIn.designEvent("to the file", std::nullopt);

        // The test keeps its own shared_ptr, so the recorded names can still be read once this
        // runtime is gone.
        rt.system<AnalyticsNetworkService>().use(recorder);
        AnalyticsNetworkService::of(rt).designEvent("to the recorder", std::nullopt);
        rt.system<AnalyticsNetworkService>().use(nullptr);
        AnalyticsNetworkService::of(rt).designEvent("to the file again", std::nullopt);
    }
    // Each runtime starts with the built-in network.
    testing_support::RuntimeWith<AnalyticsNetworkService> next;
    EXPECT_NE(dynamic_cast<engine::AnalyticsNetworkFile*>(&AnalyticsNetworkService::of(next)), nullptr);

    EXPECT_EQ(recorder->names, std::vector<std::string>{"to the recorder"});
    const std::string text = data.readOr("analytics-events.jsonl");
    // The closing quote matters: without it, "to the file again" would satisfy this search too.
    EXPECT_NE(text.find("\"to the file\""), std::string::npos);
    EXPECT_NE(text.find("\"to the file again\""), std::string::npos);
    EXPECT_EQ(text.find("to the recorder"), std::string::npos);
}

} // namespace
