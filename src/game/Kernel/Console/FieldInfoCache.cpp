/*
 * Pairs one reflected field with its command and owner; the base class keeps the latter two.
 */
#include "game/Kernel/Console/FieldInfoCache.h"

namespace Kernel {

FieldInfoCache::FieldInfoCache(const engine::FieldInfo& field, const ConsoleCommand& command,
                               engine::Component& owner)
    : CommandInfoCache(command, owner), Field(&field) {}

} // namespace Kernel
