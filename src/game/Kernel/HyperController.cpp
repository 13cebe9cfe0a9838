/*
 * Puts the otherwise empty controller base into the engine's type system.
 */
#include "game/Kernel/HyperController.h"

#include "engine/core/reflection/TypeBuilder.h"

namespace Kernel {

ENGINE_DEFINE_TYPE(HyperController)

} // namespace Kernel
