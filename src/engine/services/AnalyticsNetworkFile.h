#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/services/AnalyticsNetwork.h"

namespace engine {

// The built-in analytics network: there is no service to send to on a desktop or in a headless run, so
// every event becomes one JSON line appended to a file, for a developer to read what the game reported:
//     {"time":"2021-03-04T05:06:07.250Z","kind":"design","name":"Session:0:Started","value":0}
// "time" is UTC from the WallClock; the other keys follow the event (see docs/decisions.md).
class AnalyticsNetworkFile : public AnalyticsNetwork {
public:
    static constexpr const char* defaultFileName = "analytics-events.jsonl";

    explicit AnalyticsNetworkFile(std::filesystem::path file);
    // The default file in the persistent data folder as it is set now.
    static std::filesystem::path defaultPath();

    const std::filesystem::path& path() const { return file_; }

    void initialise() override;
    void progressionEvent(ProgressionStatus status, std::string_view progression01) override;
    void designEvent(std::string_view eventName, std::optional<float> value) override;
    void resourceEvent(FlowType flow, std::string_view currency, float amount, std::string_view itemType,
                       std::string_view itemId) override;

    // ISO-8601 UTC with milliseconds, "2021-03-04T05:06:07.250Z", from WallClock ticks.
    static std::string isoTimestamp(int64_t utcTicks);

private:
    // Appends one whole line; false (and logged) when the file cannot be written, in which case no part
    // of the line is left in it.
    bool append(std::string line) const;

    std::filesystem::path file_;
};

} // namespace engine
