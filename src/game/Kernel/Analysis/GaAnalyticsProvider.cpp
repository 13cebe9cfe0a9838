#include "game/Kernel/Analysis/GaAnalyticsProvider.h"

#include "engine/core/base/Log.h"
#include "engine/core/loop/Runtime.h"
#include "engine/core/reflection/TypeBuilder.h"
#include "engine/services/AnalyticsNetworkService.h"

namespace Kernel::Analysis {

namespace {

using Network = engine::AnalyticsNetwork;

Network::ProgressionStatus networkStatus(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return Network::ProgressionStatus::Start;
    case ProgressionStatus::Complete:
        return Network::ProgressionStatus::Complete;
    case ProgressionStatus::Fail:
        return Network::ProgressionStatus::Fail;
    }
    // Reached only by a number outside the enumeration, such as a cast 7. The event is still sent,
    // marked Undefined, whereas an unknown resource flow is dropped.
    return Network::ProgressionStatus::Undefined;
}

} // namespace

ENGINE_DEFINE_TYPE(GaAnalyticsProvider)

engine::AnalyticsNetwork& GaAnalyticsProvider::network() const {
    return engine::AnalyticsNetworkService::of(runtime());
}

void GaAnalyticsProvider::Initialize() {
    network().initialise();
}

void GaAnalyticsProvider::ProgressionEvent(ProgressionStatus status, const std::string& progression01) {
    network().progressionEvent(networkStatus(status), progression01);
}

void GaAnalyticsProvider::DesignEvent(const std::string& eventName) {
    // An absent value is passed as nullopt so that it stays distinct from an event whose value is
    // 0.
    network().designEvent(eventName, std::nullopt);
}

void GaAnalyticsProvider::DesignEvent(const std::string& eventName, float eventValue) {
    network().designEvent(eventName, eventValue);
}

void GaAnalyticsProvider::ResourceEvent(ResourceFlowType flowType, int32_t amount,
                                        const std::string& currency, const std::string& type,
                                        const std::string& id) {
    // Source is only the starting value: Sink replaces it, and anything else returns before the
    // send.
    Network::FlowType flow = Network::FlowType::Source;
    if (flowType == ResourceFlowType::Sink) {
        flow = Network::FlowType::Sink;
    } else if (flowType != ResourceFlowType::Source) {
        // The network knows only the two flows; guessing one would count currency the wrong way.
        engine::Log::error("Analytics: resource flow " + std::to_string(static_cast<int32_t>(flowType)) +
                           " is neither Source nor Sink; the event is dropped");
        return;
    }
    // Currency comes before the amount here, the reverse of this method's own parameters. A float
    // holds whole amounts exactly up to 16,777,216 and rounds some larger ones.
    network().resourceEvent(flow, currency, static_cast<float>(amount), type, id);
}

} // namespace Kernel::Analysis
