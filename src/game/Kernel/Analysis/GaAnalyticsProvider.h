#pragma once

#include "game/Kernel/Analysis/AnalyticsProviderBase.h"

namespace engine {
class AnalyticsNetwork;
}

namespace Kernel::Analysis {

// The provider in normal use: hands every event to the analytics network of the runtime
// (engine::AnalyticsNetworkService).
class GaAnalyticsProvider : public AnalyticsProviderBase {
    ENGINE_TYPE(GaAnalyticsProvider, AnalyticsProviderBase)

public:
    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, const std::string& progression01) override;
    void DesignEvent(const std::string& eventName) override;
    void DesignEvent(const std::string& eventName, float eventValue) override;
    void ResourceEvent(ResourceFlowType flowType, int32_t amount, const std::string& currency,
                       const std::string& type, const std::string& id) override;

private:
    engine::AnalyticsNetwork& network() const;
};

} // namespace Kernel::Analysis
