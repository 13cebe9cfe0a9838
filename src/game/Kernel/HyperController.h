#pragma once

#include "engine/core/objects/Component.h"

namespace Kernel {

// Base of the game's controllers; adds nothing.
class HyperController : public engine::Component {
    ENGINE_TYPE(HyperController, engine::Component)
};

} // namespace Kernel
