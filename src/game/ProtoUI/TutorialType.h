#pragma once

#include <cstdint>

#include "engine/core/reflection/EnumInfo.h"

namespace OstrelProtoUI::Core {

// The control tutorials the kit can show.
enum class TutorialType : int32_t { Slide = 0, Swerve = 1, Swipe = 2 };
ENGINE_ENUM(TutorialType, {"Slide", 0}, {"Swerve", 1}, {"Swipe", 2})

} // namespace OstrelProtoUI::Core
