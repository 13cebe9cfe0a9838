#pragma once

#include "engine/core/objects/IBoundsSource.h"

namespace engine {

// Something drawn: its visible extent.
class IRendererBounds : public IBoundsSource {};

} // namespace engine
