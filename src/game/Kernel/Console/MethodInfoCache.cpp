#include "game/Kernel/Console/MethodInfoCache.h"

namespace Kernel {

MethodInfoCache::MethodInfoCache(const engine::OperationInfo& method, const ConsoleCommand& command,
                                 engine::Component& owner)
    : CommandInfoCache(command, owner), Method(&method) {}

void MethodInfoCache::Invoke() {
    engine::Component* owner = usableOwner();
    if (!owner) {
        logOwnerGone("run");
        return;
    }
    Method->invoke(*owner);
}

engine::Value MethodInfoCache::GetValue() {
    // Captions refresh every frame; a vanished owner just reads as nothing.
    engine::Component* owner = usableOwner();
    return owner ? Method->call(*owner) : engine::Value();
}

} // namespace Kernel
