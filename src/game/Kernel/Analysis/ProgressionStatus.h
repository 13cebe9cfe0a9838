#pragma once

#include <cstdint>

#include "engine/core/reflection/EnumInfo.h"

namespace Kernel::Analysis {

// Where a progression event stands.
enum class ProgressionStatus : int32_t {
    Start = 0,
    Complete = 1,
    Fail = 2,
};

ENGINE_ENUM(ProgressionStatus, {"Start", 0}, {"Complete", 1}, {"Fail", 2})

} // namespace Kernel::Analysis
