#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The analytics service the game reports to. Calls return nothing and are never retried: an event the
// network cannot take is its own business (logged), never the caller's.
class AnalyticsNetwork {
public:
    enum class ProgressionStatus { Undefined, Start, Complete, Fail };
    enum class FlowType { Source, Sink };

    virtual ~AnalyticsNetwork() = default;

    // Once per run, before the first event.
    virtual void initialise() = 0;
    // A level (or any other stage) started, completed or failed; one progression name.
    virtual void progressionEvent(ProgressionStatus status, std::string_view progression01) = 0;
    // A colon-separated event name, with or without a number.
    virtual void designEvent(std::string_view eventName, std::optional<float> value) = 0;
    // A currency flowing in (Source) or out (Sink) of the player's hands.
    virtual void resourceEvent(FlowType flow, std::string_view currency, float amount,
                               std::string_view itemType, std::string_view itemId) = 0;

    static const char* nameOf(ProgressionStatus status);
    static const char* nameOf(FlowType flow);
};

inline const char* AnalyticsNetwork::nameOf(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "Start";
    case ProgressionStatus::Complete:
        return "Complete";
    case ProgressionStatus::Fail:
        return "Fail";
    case ProgressionStatus::Undefined:
        break;
    }
    return "Undefined";
}

inline const char* AnalyticsNetwork::nameOf(FlowType flow) {
    return flow == FlowType::Sink ? "Sink" : "Source";
}

} // namespace engine
