#pragma once

#include <cstdint>
#include <string>

#include "engine/core/objects/Component.h"
#include "game/Kernel/Analysis/ProgressionStatus.h"
#include "game/Kernel/Analysis/ResourceFlowType.h"

namespace Kernel::Analysis {

// Base of the analytics providers. On its own it sends nothing anywhere and writes each event as one
// line of the engine log, which is what the facade uses while debugging.
class AnalyticsProviderBase : public engine::Component {
    ENGINE_TYPE(AnalyticsProviderBase, engine::Component)

public:
    virtual void Initialize();
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& progression01);
    virtual void DesignEvent(const std::string& eventName);
    virtual void DesignEvent(const std::string& eventName, float eventValue);
    virtual void ResourceEvent(ResourceFlowType flowType, int32_t amount, const std::string& currency,
                               const std::string& type, const std::string& id);
};

} // namespace Kernel::Analysis
