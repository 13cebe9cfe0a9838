/*
 * Writes each analytics event to the log as one coloured line and does nothing else with it. The
 * event methods build the text after the label and hand it to logLine, which adds the markup,
 * while nameOf and numberText turn enumerators and floats into text.
 */
#include "game/Kernel/Analysis/AnalyticsProviderBase.h"

#include "engine/core/base/Log.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "game/Kernel/JsonText.h"

namespace Kernel::Analysis {

namespace {

// Enumerations print by name; a value without one prints as its number.
template <class E> std::string nameOf(E value) {
    return engine::enumInfoOf<E>().nameOrNumber(static_cast<int64_t>(value));
}

// The same shortest text the model files use: 0.5 prints "0.5" and 3 prints "3".
std::string numberText(float value) {
    std::string text;
    JsonText::appendFloat(text, value);
    return text;
}

void logLine(const std::string& kind, const std::string& body) {
    // The design event "GameLaunched" reads "[Analytics Design]: GameLaunched" once the markup is
    // applied.
    engine::Log::info("<color=#3399ff><b>[Analytics " + kind + "]: </b>" + body + "</color>");
}

} // namespace

ENGINE_DEFINE_TYPE(AnalyticsProviderBase)

void AnalyticsProviderBase::Initialize() {}

void AnalyticsProviderBase::ProgressionEvent(ProgressionStatus status, const std::string& progression01) {
    logLine("Progression", nameOf(status) + ", Progression: " + progression01);
}

void AnalyticsProviderBase::DesignEvent(const std::string& eventName) {
    logLine("Design", eventName);
}

void AnalyticsProviderBase::DesignEvent(const std::string& eventName, float eventValue) {
    // A value of 0 still prints as "Value: 0", which tells it from the overload above, where the
    // part is left out.
    logLine("Design", eventName + ", Value: " + numberText(eventValue));
}

void AnalyticsProviderBase::ResourceEvent(ResourceFlowType flowType, int32_t amount,
                                          const std::string& currency, const std::string& type,
                                          const std::string& id) {
    // "Type" appears twice in the line: first the direction of the flow, then the caller's own
    // type, which is "Collect" by default in Analytics.
    logLine("Resource", "Type " + nameOf(flowType) + ", Currency: " + currency +
                            ", Amount: " + std::to_string(amount) + ", Type: " + type + ", Id: " + id);
}

} // namespace Kernel::Analysis
