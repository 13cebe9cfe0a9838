#pragma once

#include <cstdint>

#include "engine/core/reflection/EnumInfo.h"

namespace Kernel::Analysis {

// Whether a resource event gives the player currency or takes it.
enum class ResourceFlowType : int32_t {
    Source = 0,
    Sink = 1,
};

ENGINE_ENUM(ResourceFlowType, {"Source", 0}, {"Sink", 1})

} // namespace Kernel::Analysis
