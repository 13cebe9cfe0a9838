/*
 * Gives console commands guarded access to one member of a component. Each read or write first
 * resolves the weak owner through usableOwner, then checks that the table entry has the accessor
 * it needs, so a vanished component or a one-way property ends in a null value or a log line.
 */
#include "game/Kernel/Console/CommandInfoCache.h"

#include "engine/core/base/Log.h"
#include "engine/core/reflection/ValueCodec.h"

namespace Kernel {

// Keeps the address of the command, so it must be the mark in the type table and not a temporary.
CommandInfoCache::CommandInfoCache(const ConsoleCommand& command, engine::Component& owner)
    : Name(command.Name()), Command(&command), Owner(&owner) {}

engine::Component* CommandInfoCache::usableOwner() const {
    engine::Component* owner = Owner.get();
    // A component already marked for destruction counts as gone, even though its handle still
    // resolves.
    return owner && !owner->destroyPending() ? owner : nullptr;
}

void CommandInfoCache::logOwnerGone(const char* what) const {
    engine::Log::warning("Console: '" + Name + "' not " + what + ": its component no longer exists");
}

engine::Value CommandInfoCache::readEntry(const engine::FieldInfo& entry) const {
    engine::Component* owner = usableOwner();
    return owner && entry.get ? entry.get(*owner) : engine::Value();
}

void CommandInfoCache::writeEntry(const engine::FieldInfo& entry, const engine::Value& value) const {
    engine::Component* owner = usableOwner();
    if (!owner) {
        logOwnerGone("set");
        return;
    }
    if (!entry.set) {
        engine::Log::error("Console: '" + Name + "' cannot be set: '" + entry.name + "' is read-only");
        return;
    }
    if (!entry.set(*owner, value)) {
        engine::Log::warning("Console: '" + Name + "' refused the value " +
                             engine::ValueCodec::toText(value) + " for '" + entry.name + "'");
    }
}

} // namespace Kernel
