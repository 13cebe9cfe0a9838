/*
 * Binds a marked property to its owner and finds a selector's choices by looking up an operation
 * by name on each call, so a misspelt name surfaces as a warning at run time.
 */
#include "game/Kernel/Console/PropertyInfoCache.h"

#include "engine/core/base/Log.h"

namespace Kernel {

PropertyInfoCache::PropertyInfoCache(const engine::FieldInfo& property, const ConsoleCommand& command,
                                     engine::Component& owner)
    : CommandInfoCache(command, owner), Property(&property) {}

std::shared_ptr<const ISelectorList> PropertyInfoCache::GetSelectorValues() const {
    engine::Component* owner = usableOwner();
    // A vanished owner gives null with no warning from this method, unlike the two failures below.
    if (!owner) {
        return nullptr;
    }
    const std::string& selector = Command->Selector();
    const engine::OperationInfo* op = owner->typeInfo().findOperation(selector);
    if (!op) {
        engine::Log::warning("Console: '" + Name + "' has no choices: " + owner->typeInfo().name() +
                             " has no operation '" + selector + "'");
        return nullptr;
    }
    // It runs whatever it returns; only a list of choices is any use.
    std::shared_ptr<const ISelectorList> list;
    // An operation that returns a shared object is called through `share`, and the cast gives null
    // for any other class.
    if (op->share) {
        list = std::dynamic_pointer_cast<const ISelectorList>(op->share(*owner));
    } else if (op->invoke) {
        op->invoke(*owner);
    }
    if (!list) {
        engine::Log::warning("Console: '" + Name + "' has no choices: '" + selector +
                             "' does not return a list of choices");
    }
    return list;
}

} // namespace Kernel
