#pragma once

#include "engine/core/objects/IBoundsSource.h"

namespace engine {

// A collision shape: its physical extent.
class IColliderBounds : public IBoundsSource {};

} // namespace engine
